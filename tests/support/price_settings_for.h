// Price settings as the program derives them from a currency and the euro display.
#pragma once

#include <cstdint>

#include "browse/price_settings.h"

namespace dn::test {

inline PriceSettings settings_for(std::int16_t data_currency, std::int32_t show_in_euro) {
  PriceSettings s;
  s.data_currency = data_currency;
  s.show_in_euro = show_in_euro;
  s.euro_factor = derive_euro_factor(data_currency, show_in_euro);
  return s;
}

}  // namespace dn::test
