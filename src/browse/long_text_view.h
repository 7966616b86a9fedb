// The long text of an article as the pane and the export present it: the text block named
// by the article's long-text key, followed directly (no separator) by the article's own
// long text. Both come from an ArticleView read at lookup level 2 (stores/article_view.h).
//
// Pure functions; safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace dn {

// The text of the pane's long-text box: text_block + long_text when text_block is not
// empty, else long_text, else a single blank (the box is never left empty).
std::string pane_long_text(std::string_view text_block, std::string_view long_text);

// The export's long-text column: as pane_long_text, but empty when both are empty.
std::string export_long_text(std::string_view text_block, std::string_view long_text);

}  // namespace dn
