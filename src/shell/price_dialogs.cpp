/*
 * Translates between PriceSettings and what the currency and copper dialogs show. Closing a dialog
 * with OK writes the choice back into the settings. The copper dialog reads CU from the Config
 * when it opens and writes it on OK.
 */
#include "shell/price_dialogs.h"

#include "browse/price_format.h"
#include "platform/number_text.h"

namespace dn {

CurrencyDialogState currency_dialog_state(const PriceSettings& settings) {
  CurrencyDialogState state;
  switch (settings.data_currency) {
    case currency::dm:
      state.choice = CurrencyChoice::dm;
      break;
    case currency::ats:
      state.choice = CurrencyChoice::ats;
      break;
    case currency::eur:
      state.choice = CurrencyChoice::eur;
      break;
    // An unknown data_currency shows no button selected. Choosing nothing keeps it, so OK leaves
    // it as it was.
    default:
      state.choice = CurrencyChoice::none;
      break;
  }
  state.euro_box_enabled = euro_box_enabled(state.choice);
  state.euro_box_checked = settings.show_in_euro != 0;
  return state;
}

bool euro_box_enabled(CurrencyChoice choice) {
  return choice != CurrencyChoice::eur;
}

void apply_currency_dialog(CurrencyChoice choice, bool euro_box_checked, PriceSettings* settings) {
  switch (choice) {
    case CurrencyChoice::dm:
      settings->data_currency = currency::dm;
      break;
    case CurrencyChoice::ats:
      settings->data_currency = currency::ats;
      break;
    case CurrencyChoice::eur:
      settings->data_currency = currency::eur;
      break;
    case CurrencyChoice::none:
      break;
  }
  // Both fields are set before euro_factor is derived, because derive_euro_factor depends on both.
  settings->show_in_euro = euro_box_checked ? 1 : 0;
  settings->euro_factor = derive_euro_factor(settings->data_currency, settings->show_in_euro);
}

std::string copper_unit_text(const PriceSettings& settings) {
  // Showing in euro wins over DM or ATS data.
  if (settings.show_in_euro != 0 || settings.data_currency == currency::eur) {
    return "EUR pro 100 kg";
  }
  if (settings.data_currency == currency::dm) return "DM pro 100 kg";
  if (settings.data_currency == currency::ats) return "ATS pro 100 kg";
  return std::string(kCopperUnitTemplate);
}

std::string open_copper_dialog(const Config& config, PriceSettings* settings) {
  settings->copper_price = config.load_copper_price(kCopperDefaultInDialog);
  // 15000 hundredths give 150.0. Text shorter than six characters is padded on the left with
  // spaces, as "%6.2f" would right-align it.
  double shown = settings->copper_price * 0.01;
  if (settings->show_in_euro != 0) shown = settings->copper_price * settings->euro_factor * 0.01;
  std::string text = fixed2(shown);
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text;
}

Status apply_copper_dialog(std::string_view entry, const Config& config, PriceSettings* settings) {
  double value = 0;
  // Unreadable text counts as 0, which copper_price_from_units turns into 1.
  if (!read_decimal(entry.substr(0, kCopperEntryLimit), &value)) value = 0;
  // This divides by the factor that open_copper_dialog multiplied by, so a shown price typed back
  // unchanged gives the price it was shown from, up to truncation.
  if (settings->show_in_euro != 0) value /= settings->euro_factor;
  settings->copper_price = copper_price_from_units(value);
  // copper_price is already changed when the write fails.
  return config.store_copper_price(settings->copper_price);
}

}  // namespace dn
