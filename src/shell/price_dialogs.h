// What the two settings dialogs decide: "WAEHRUNG" (currency of the data and display in
// euro) and "KUPFER" (copper daily price). The dialogs in gui/ show the state these
// functions give, pass back what the user chose, and repaint the pane afterwards.
//
// Threads: the thread that owns the PriceSettings; one writer of DATANORM.INI at a time.
#pragma once

#include <string>
#include <string_view>

#include "browse/price_settings.h"
#include "platform/status.h"
#include "shell/config.h"

namespace dn {

// ---------------------------------------------------------------- "WAEHRUNG"

// The radio buttons: none of them selected, or one of the three currencies.
enum class CurrencyChoice { none, dm, ats, eur };

struct CurrencyDialogState {
  CurrencyChoice choice = CurrencyChoice::none;
  bool euro_box_enabled = true;  // "Beträge in Euro anzeigen"
  bool euro_box_checked = false;
};

// The dialog as it opens: the button of data_currency (none for no or an unknown
// currency), the check box marked from show_in_euro and enabled unless the data is in euro.
CurrencyDialogState currency_dialog_state(const PriceSettings& settings);

// Whether the check box is enabled while `choice` is selected: only EUR data disables it
// (amounts in euro need no conversion). A disabled box keeps its mark.
bool euro_box_enabled(CurrencyChoice choice);

// OK: the chosen currency becomes data_currency (no choice keeps it), the mark of the check
// box show_in_euro (also when the box is disabled), and euro_factor follows both
// (derive_euro_factor). Cancel changes nothing and needs no call.
void apply_currency_dialog(CurrencyChoice choice, bool euro_box_checked, PriceSettings* settings);

// ---------------------------------------------------------------- "KUPFER"

// The unit text beside the price field as the dialog template has it.
inline constexpr std::string_view kCopperUnitTemplate = "DM pro 100 kg";

// The unit text: "EUR pro 100 kg" when amounts are shown in euro or the data is in euro,
// "DM pro 100 kg" or "ATS pro 100 kg" for DM or ATS data, else kCopperUnitTemplate.
std::string copper_unit_text(const PriceSettings& settings);

// The dialog opens: CU is read afresh with the default "300" into copper_price (this stays
// in force when the dialog is then cancelled), and the text of the price field is returned:
// the price in the shown currency (converted with euro_factor when show_in_euro is set) as
// "%6.2f".
std::string open_copper_dialog(const Config& config, PriceSettings* settings);

// The longest entry the price field is read from; characters beyond it are ignored.
inline constexpr std::size_t kCopperEntryLimit = 9;

// OK: reads the first kCopperEntryLimit characters of `entry` as a decimal number (comma
// or point; no number reads as 0), divides it by euro_factor when show_in_euro is set (the
// user types euro), sets copper_price to the hundredths of the data currency
// (copper_price_from_units: at least 1) and writes CU. The setting changes also when the
// write fails; the Status tells.
Status apply_copper_dialog(std::string_view entry, const Config& config, PriceSettings* settings);

}  // namespace dn
