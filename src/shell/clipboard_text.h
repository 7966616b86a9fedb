// The text that the copy command puts on the clipboard for the current article, as bytes
// in Windows-1252 (the stores' character set); the GUI converts it for the system
// clipboard. Layout, each line ended by CR LF:
//   "Art.Nr.: " number
//   "   Type: " type
//   short text 1 " " short text 2
//   "    EAN: " EAN number
//   "Brutto <amount> <currency>"   \  only when data_currency is DM, ATS or EUR
//   " Netto <amount> <currency>"   /
// then the long text exactly as the pane's long-text box shows it (pane_long_text), cut
// to kClipboardLongTextMax bytes, with nothing after it.
//
// The amounts follow the pane's price arithmetic (markup, copper surcharge) but in double
// precision throughout, print a price that is not above 0 as a number (0.00) instead of
// "-", and convert with euro_factor only for DM or ATS data shown in euro; EUR data is
// never converted.
//
// Pure function; safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "browse/price_settings.h"
#include "stores/article_view.h"
#include "stores/records.h"

namespace dn {

inline constexpr std::size_t kClipboardLongTextMax = 64399;

std::string clipboard_text(const ArticleRecord& article, const PriceSettings& settings,
                           std::string_view long_text_box);

// The copy of an article as the pane shows it (read at lookup level 2): its long-text box
// holds pane_long_text of the view's text block and long text (browse/long_text_view.h).
std::string clipboard_text(const ArticleView& article, const PriceSettings& settings);

}  // namespace dn
