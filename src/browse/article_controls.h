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
