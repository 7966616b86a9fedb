/*
 * Lays out a progress bar's frame, filled part, remaining part and label from a clamped percentage
 * and size.
 */
#include "shell/progress_bar_layout.h"

#include <algorithm>

namespace dn {

ProgressBarLayout progress_bar_layout(int percent, int width, int height) {
  ProgressBarLayout out;
  const int p = std::clamp(percent, 0, 100);
  const int w = std::max(width, 0);
  const int h = std::max(height, 0);
  out.percent = p;
  out.frame_right = w - 1;
  out.frame_bottom = h - 1;
  // With 50 percent and width 201, b = 50 * 200 / 100 = 100. At 100 percent, b is w-1 and the rest
  // stays empty.
  const int b = w > 0 ? p * (w - 1) / 100 : 0;
  out.done = {1, 1, b, h - 1};
  if (out.done.empty()) out.done = {};
  if (b + 1 < w - 1) out.rest = {b + 1, 1, w - 1, h - 1};
  if (out.rest.empty()) out.rest = {};
  out.text = std::to_string(p) + " %";
  out.text_center_x = w / 2;
  return out;
}

}  // namespace dn
