// The five values that decide how a stored price is shown: the currency of the data, the
// display in euro, the conversion factor, the copper daily price and the markup. One
// instance lives for the whole process; the shell loads it from DATANORM.INI, the currency
// and copper dialogs and the imports change it, and the price arithmetic (price_format.h)
// and the clipboard text only read it.
//
// Plain data: copy it freely; a thread that changes it must be the only one using it.
#pragma once

#include <cstdint>

namespace dn {

// Values of PriceSettings::data_currency.
namespace currency {
inline constexpr std::int16_t none = 0;
inline constexpr std::int16_t dm = 1;
inline constexpr std::int16_t ats = 2;
inline constexpr std::int16_t eur = 3;
}  // namespace currency

// Multipliers from the data currency to euro (the official conversion rates: 1 EUR =
// 1.95583 DM = 13.7603 ATS).
inline constexpr double kEuroFactorDm = 0.5112918811962185;
inline constexpr double kEuroFactorAts = 0.07267283416785972;
inline constexpr double kEuroFactorEur = 1.0;

// The copper daily price of a fresh process (150.00 per 100 kg) before the configuration
// has been read.
inline constexpr std::int32_t kDefaultCopperPrice = 15000;

struct PriceSettings {
  // Currency of the amounts in the stores: currency::none, dm, ats or eur. Other values
  // (a hand-edited configuration) are treated like currency::none.
  std::int16_t data_currency = currency::none;
  // Non-zero: amounts are shown converted to euro.
  std::int32_t show_in_euro = 0;
  // Multiplier from the data currency to the shown currency; see derive_euro_factor.
  double euro_factor = 1.0;
  // Copper daily price in hundredths of the data currency per 100 kg.
  std::int32_t copper_price = kDefaultCopperPrice;
  // 1 + markup percentage / 100; raises gross and net prices on screen and clipboard.
  float markup_factor = 1.0f;
};

// The euro factor for a currency and display choice: 1.0 when show_in_euro is 0;
// otherwise kEuroFactorDm, kEuroFactorAts or kEuroFactorEur by currency. For a data
// currency that is none of the three, 1.0: amounts in an unknown currency cannot be
// converted, and a factor left over from another currency would convert them at a wrong
// rate.
constexpr double derive_euro_factor(std::int16_t data_currency, std::int32_t show_in_euro) {
  if (show_in_euro == 0) return 1.0;
  switch (data_currency) {
    case currency::dm:
      return kEuroFactorDm;
    case currency::ats:
      return kEuroFactorAts;
    default:
      return 1.0;
  }
}

}  // namespace dn
