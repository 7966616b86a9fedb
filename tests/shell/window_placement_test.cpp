#include "shell/window_placement.h"

#include <gtest/gtest.h>

namespace dn {
namespace {

std::string show(const WindowRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

TEST(KeepOnScreen, MovesOnlyWindowsThatCannotBeGrabbed) {
  // A primary screen and a second one to its right, both 1000 x 800.
  const WindowRect primary{0, 0, 1000, 800};
  const std::vector<WindowRect> screens{primary, {1000, 0, 1000, 800}};
  struct Case {
    WindowRect window;
    WindowRect expected;
  } cases[] = {
      {{0, 0, 410, 450}, {0, 0, 410, 450}},
      {{1500, 100, 410, 450}, {1500, 100, 410, 450}},  // on the second screen
      {{-360, 10, 410, 450}, {-360, 10, 410, 450}},    // 50 pixels of it still show
      {{900, 780, 410, 450}, {900, 780, 410, 450}},    // its top edge is still there
      {{-361, 10, 410, 450}, {0, 10, 410, 450}},       // one pixel less: moved
      {{100, -5, 410, 450}, {100, 0, 410, 450}},       // title bar above the screen
      {{100, 790, 410, 450}, {100, 350, 410, 450}},    // title bar cut at the bottom
      {{5000, 5000, 410, 450}, {590, 350, 410, 450}},  // a screen no longer attached
      {{2000, 0, 410, 450}, {590, 0, 410, 450}},
      {{-32767, -32767, 32767, 32767}, {0, 0, 1000, 800}},
      {{2147483647, 0, 32767, 20}, {0, 0, 1000, 20}},  // no overflow at the limits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(keep_on_screen(c.window, screens, primary)), show(c.expected))
        << "window " << show(c.window);
  }
}

TEST(KeepOnScreen, UsesThePrimaryScreensAvailableArea) {
  const WindowRect primary{0, 30, 800, 570};  // a panel takes the top 30 rows
  EXPECT_EQ(show(keep_on_screen({0, 0, 410, 450}, {primary}, primary)), "0,30 410x450");
  EXPECT_EQ(show(keep_on_screen({50, 100, 410, 450}, {primary}, primary)), "50,100 410x450");
}

TEST(CenterOnScreen, HalvesTheFreeSpaceTruncating) {
  struct Case {
    std::int32_t width, height;
    WindowRect screen;
    std::int32_t x, y;
  } cases[] = {
      {301, 200, {0, 0, 1024, 768}, 361, 284},
      {300, 201, {0, 0, 1024, 768}, 362, 283},
      {1100, 800, {0, 0, 1024, 768}, -38, -16},  // larger than the screen
      {301, 200, {1024, 0, 1280, 1024}, 1024 + 489, 412},
  };
  for (const Case& c : cases) {
    const DialogPosition p = center_on_screen(c.width, c.height, c.screen);
    EXPECT_EQ(p.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(p.y, c.y) << c.width << "x" << c.height;
  }
}

TEST(DialogUnits, ScaleByTheFontsBaseUnits) {
  const DialogPosition p = dialog_units_to_pixels(80, 40, 7, 15);
  EXPECT_EQ(p.x, 140);
  EXPECT_EQ(p.y, 75);
  const DialogPosition q = dialog_units_to_pixels(3, 3, 6, 13);  // 4.5 and 4.875 truncate
  EXPECT_EQ(q.x, 4);
  EXPECT_EQ(q.y, 4);
}

}  // namespace
}  // namespace dn
