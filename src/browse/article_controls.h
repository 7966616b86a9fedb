// The controls of the article dialogs (the pane "ARTIKEL" and the edit, selection and
// search dialogs use the same numbers for the same field) and the texts an article puts
// into them. A dialog in gui/ maps each number to its widget and shows the texts; which
// text goes where, how long a typed entry may be and what the price captions read is
// decided here.
//
// Texts are Windows-1252, as stored; the GUI converts them for the screen.
//
// Threads: pure functions; safe anywhere.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "browse/price_settings.h"
#include "stores/article_view.h"

namespace dn {

namespace control {
inline constexpr int article_number = 1128;
inline constexpr int type = 1104;
inline constexpr int main_group = 1100;     // name of the main group
inline constexpr int product_group = 1107;  // name of the product group
inline constexpr int short_text1 = 1105;
inline constexpr int short_text2 = 1106;
inline constexpr int supplier = 1101;
inline constexpr int discount = 1103;  // the discount-group text
inline constexpr int ean = 1108;
inline constexpr int gross_price = 1112;
inline constexpr int net_price = 1114;
inline constexpr int price_unit = 1120;
inline constexpr int unit = 2150;
inline constexpr int catalogue_page = 1113;
inline constexpr int long_text = 2139;
inline constexpr int gross_caption = 2163;
inline constexpr int net_caption = 2164;
}  // namespace control

struct ControlText {
  int control;
  std::string text;
  bool operator==(const ControlText&) const = default;
};

// The text of every article control for `article` (read at lookup level 2): the record's
// fields, the names of the two group records (empty when a group is not stored), the long
// text as the pane shows it (pane_long_text), the gross and net price by format_price, the
// price unit as an unsigned number and the unit. A dialog skips the controls it lacks. The
// long text belongs only in dialogs that have the type control 1104 (the pane and the edit
// dialog).
std::vector<ControlText> fill_article_controls(const ArticleView& article,
                                               const PriceSettings& settings);

// How many characters the user may type into a control: the article number 15 in every
// dialog; in dialogs that have the type control also 1104, 1105, 1106 and 1103 40, 1100
// and 1101 20, 2150 4, 1113 8 and 1108 14. Texts put in by fill_article_controls are not
// cut by these limits.
struct ControlLimit {
  int control;
  int max_chars;
};
std::span<const ControlLimit> article_control_limits(bool has_type_control);

// The record that a dialog's entries make (the edit and the selection dialog), from the
// texts of its controls (Windows-1252; a control missing from `entries` counts as empty):
//   1. the all-zero record;
//   2. 1128, 1104, 1105, 1106 and 1101 into article number, type, short text 1, short
//      text 2 and supplier, cut to 15, 40, 40, 40 and 20 characters;
//   3. 1112 and 1114 into the gross and net price by decode_price_entry (price_format.h);
//   4. 1120 into the price unit by decode_price_unit_entry (1 ... 1000);
//   5. 2150, 1113 and 1103 into unit, catalogue page and discount group (the group's
//      code, not its text), cut to 4, 8 and 4 characters.
// Every other byte stays zero.
ArticleRecord read_article_controls(const std::vector<ControlText>& entries);

// What the user typed into a dialog's fields, control by control in UTF-8, as the
// Windows-1252 texts the stores hold. True and *ansi filled when every character has a
// byte in Windows-1252. Otherwise false: *refused_control is the first control holding a
// character that has none, *message the German sentence that names the character, and
// *ansi is untouched; nothing may be stored or searched then, since any stand-in would
// be a different text.
bool encode_typed_controls(const std::vector<ControlText>& typed, std::vector<ControlText>* ansi,
                           int* refused_control, std::string* message);

// The captions of the gross and net price (controls 2163 and 2164).
struct PriceCaptions {
  std::string gross = "Brutto-DM";  // the texts before any setting applies
  std::string net = "Netto-DM";
  bool operator==(const PriceCaptions&) const = default;
};

// The captions for the settings: "-EUR" when amounts are shown in euro or the data is in
// euro, "-DM" for DM, "-ATS" for ATS. With no currency chosen (and no euro display) the
// captions stay as they were.
PriceCaptions price_captions(const PriceSettings& settings, const PriceCaptions& before);

}  // namespace dn
