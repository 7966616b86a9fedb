// What the progress field (control 1080) shows for a percentage, as rectangles in the
// field's own pixels, so the drawing code only paints them: a frame along the edge, the
// part done filled in the colour 127/0/127, the rest white, and "p %" centred near the top.
//
// Rectangles include their left and top edges and exclude their right and bottom edges.
//
// Threads: pure functions; any thread.
#pragma once

#include <string>

namespace dn {

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;   // excluded
  int bottom = 0;  // excluded
  bool empty() const { return right <= left || bottom <= top; }
  bool operator==(const PixelRect&) const = default;
};

struct ProgressBarLayout {
  int percent = 0;  // 0..100, as drawn
  // The frame: lines from (0,0) to (w-1,0), to (w-1,h-1), to (0,h-1) and back to (0,0).
  int frame_right = 0;   // w - 1
  int frame_bottom = 0;  // h - 1
  // (1,1) to (b,h-1) with b = p * (w-1) / 100; empty at 0 percent.
  PixelRect done;
  // (b+1,1) to (w-1,h-1) while b+1 < w-1; empty otherwise (100 percent).
  PixelRect rest;
  std::string text;       // "%d %%": "42 %"
  int text_center_x = 0;  // w / 2
  int text_top = 2;
};

// The colour of the part done.
inline constexpr int kProgressRed = 127;
inline constexpr int kProgressGreen = 0;
inline constexpr int kProgressBlue = 127;

// The layout of a field of `width` by `height` pixels at `percent` (held to 0..100). A
// field too small for a frame gives empty rectangles.
ProgressBarLayout progress_bar_layout(int percent, int width, int height);

}  // namespace dn
