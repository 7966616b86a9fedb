// Where windows go on the screen: the main window kept reachable (a stored position may name
// a screen that is no longer attached, and a window there could never be grabbed again),
// dialogs centred on the screen or placed in dialog units from their owner.
//
// Threads: pure function.
#pragma once

#include <vector>

#include "shell/config.h"

namespace dn {

// Returns `window` unchanged when it lies on one of `screens` (their available areas, in
// the same coordinates). It counts as lying on a screen when a piece of its top edge area
// (its first 20 rows, or all of them in a lower window) at least 50 pixels wide (or the
// whole width in a narrower window) lies within that screen: enough to grab the title bar.
// Otherwise the window is shrunk to fit `primary` where it is larger and moved by the least
// distance that brings it wholly into `primary`.
WindowRect keep_on_screen(const WindowRect& window, const std::vector<WindowRect>& screens,
                          const WindowRect& primary);

// The top-left corner that centres a window of the given size on `screen` (the whole
// display, in screen pixels): half the free width and height, truncated toward zero, from
// the screen's corner. A window larger than the screen gets a negative offset, as the
// arithmetic gives.
DialogPosition center_on_screen(std::int32_t width, std::int32_t height, const WindowRect& screen);

// Dialog units in pixels for the base units of a dialog's font (bx: average character
// width, by: character height): x * bx / 4 and y * by / 8, truncated toward zero.
DialogPosition dialog_units_to_pixels(std::int32_t x, std::int32_t y, std::int32_t bx,
                                      std::int32_t by);

}  // namespace dn
