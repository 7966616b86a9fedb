/*
 * Checks how the text block and the article's own long text are joined, block first, for the pane
 * and the export alike. The one exception is that with both empty the pane shows a single blank
 * and the export nothing.
 */
#include "browse/long_text_view.h"

#include <gtest/gtest.h>

namespace dn {
namespace {

TEST(LongTextView, PaneAndExport) {
  struct Case {
    const char* text_block;
    const char* long_text;
    const char* pane;
    const char* exported;
  };
  const Case cases[] = {
      {"", "", " ", ""},
      {"", "own text", "own text", "own text"},
      {"block", "", "block", "block"},
      {"block\r\n", "own text", "block\r\nown text", "block\r\nown text"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pane_long_text(c.text_block, c.long_text), c.pane)
        << '"' << c.text_block << "\" + \"" << c.long_text << '"';
    EXPECT_EQ(export_long_text(c.text_block, c.long_text), c.exported)
        << '"' << c.text_block << "\" + \"" << c.long_text << '"';
  }
}

}  // namespace
}  // namespace dn
