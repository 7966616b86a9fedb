#include "shell/progress_bar_layout.h"

#include <gtest/gtest.h>

namespace dn {
namespace {

TEST(ProgressBarLayout, SplitsTheFieldAtTheShareDone) {
  struct Case {
    int percent, width, height;
    PixelRect done, rest;
    const char* text;
  };
  const Case cases[] = {
      // Nothing done: no coloured part, the frame's inside all white.
      {0, 130, 20, {}, {1, 1, 129, 19}, "0 %"},
      // b = 42 * 129 / 100 = 54 (truncated); column b itself is left as it is.
      {42, 130, 20, {1, 1, 54, 19}, {55, 1, 129, 19}, "42 %"},
      // All done: the colour runs to the frame, no white part.
      {100, 130, 20, {1, 1, 129, 19}, {}, "100 %"},
      // 99 percent: b = 127, b + 1 = 128 < 129 leaves one white column.
      {99, 130, 20, {1, 1, 127, 19}, {128, 1, 129, 19}, "99 %"},
      // Out of range is held to 0..100.
      {-5, 130, 20, {}, {1, 1, 129, 19}, "0 %"},
      {250, 130, 20, {1, 1, 129, 19}, {}, "100 %"},
      // A field too small for an inside draws only what fits.
      {50, 2, 2, {}, {}, "50 %"},
      {50, 0, 0, {}, {}, "50 %"},
  };
  for (const Case& c : cases) {
    const ProgressBarLayout l = progress_bar_layout(c.percent, c.width, c.height);
    SCOPED_TRACE(testing::Message() << c.percent << "% of " << c.width << "x" << c.height);
    EXPECT_EQ(l.done, c.done);
    EXPECT_EQ(l.rest, c.rest);
    EXPECT_EQ(l.text, c.text);
    EXPECT_EQ(l.frame_right, c.width - 1);
    EXPECT_EQ(l.frame_bottom, c.height - 1);
    EXPECT_EQ(l.text_center_x, c.width / 2);
    EXPECT_EQ(l.text_top, 2);
  }
}

}  // namespace
}  // namespace dn
