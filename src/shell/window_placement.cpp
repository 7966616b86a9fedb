/*
 * Does the screen geometry in 64-bit arithmetic and casts back to 32 bits. keep_on_screen tests
 * the window's grab strip against each screen; when no screen holds it, it clamps the size and
 * then the position into primary. The other two functions are single formulas.
 */
#include "shell/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace dn {

namespace {

constexpr std::int64_t kGripHeight = 20;
constexpr std::int64_t kGripWidth = 50;

// Wide arithmetic: a damaged configuration may hold coordinates near the 32-bit limits.
bool grabbable_on(const WindowRect& w, const WindowRect& screen) {
  // The strip's columns must overlap the screen by at least min(width, 50), and all of its rows
  // must lie inside. For example, a window at x = -100, 400 wide, on a screen from x = 0, 1920
  // wide, keeps columns 0..300: 300 >= 50, so it counts.
  std::int64_t left = std::max<std::int64_t>(w.x, screen.x);
  std::int64_t right =
      std::min<std::int64_t>(std::int64_t{w.x} + w.width, std::int64_t{screen.x} + screen.width);
  std::int64_t strip = std::min<std::int64_t>(w.height, kGripHeight);
  std::int64_t top = std::max<std::int64_t>(w.y, screen.y);
  std::int64_t bottom =
      std::min<std::int64_t>(std::int64_t{w.y} + strip, std::int64_t{screen.y} + screen.height);
  return right - left >= std::min<std::int64_t>(w.width, kGripWidth) && bottom - top >= strip;
}

std::int32_t clamp_start(std::int32_t start, std::int32_t length, std::int32_t area_start,
                         std::int32_t area_length) {
  // last is the start at which the window ends flush with the area's end. The caller passes a
  // length of at most area_length, so last >= area_start, which std::clamp requires. For example,
  // start 1800, length 400 and area 0..1920 give last 1520, and the result is 1520.
  std::int64_t last = std::int64_t{area_start} + area_length - length;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(start, area_start, last));
}

}  // namespace

WindowRect keep_on_screen(const WindowRect& window, const std::vector<WindowRect>& screens,
                          const WindowRect& primary) {
  for (const WindowRect& screen : screens) {
    if (grabbable_on(window, screen)) return window;
  }
  WindowRect placed = window;
  // The size is clamped before the position because clamp_start needs the final length. max(...,
  // 1) keeps the clamp bounds ordered for a primary of zero or negative size.
  placed.width = std::clamp(window.width, 1, std::max(primary.width, 1));
  placed.height = std::clamp(window.height, 1, std::max(primary.height, 1));
  placed.x = clamp_start(window.x, placed.width, primary.x, std::max(primary.width, 1));
  placed.y = clamp_start(window.y, placed.height, primary.y, std::max(primary.height, 1));
  return placed;
}

DialogPosition center_on_screen(std::int32_t width, std::int32_t height, const WindowRect& screen) {
  return {static_cast<std::int32_t>(screen.x + (std::int64_t{screen.width} - width) / 2),
          static_cast<std::int32_t>(screen.y + (std::int64_t{screen.height} - height) / 2)};
}

DialogPosition dialog_units_to_pixels(std::int32_t x, std::int32_t y, std::int32_t bx,
                                      std::int32_t by) {
  // Truncation toward zero: for example, x = 10 with bx = 7 gives 70 / 4 = 17 pixels.
  return {static_cast<std::int32_t>(std::int64_t{x} * bx / 4),
          static_cast<std::int32_t>(std::int64_t{y} * by / 8)};
}

}  // namespace dn
