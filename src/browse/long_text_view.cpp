/*
 * Joins an article's text block and its own long text with no separator; the pane version puts in
 * one blank when both are empty.
 */
#include "browse/long_text_view.h"

namespace dn {

std::string export_long_text(std::string_view text_block, std::string_view long_text) {
  std::string text;
  text.reserve(text_block.size() + long_text.size());
  text.append(text_block);
  text.append(long_text);
  return text;
}

std::string pane_long_text(std::string_view text_block, std::string_view long_text) {
  if (text_block.empty() && long_text.empty()) return std::string(1, ' ');
  return export_long_text(text_block, long_text);
}

}  // namespace dn
