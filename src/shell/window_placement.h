// Keeps the main window reachable: a stored position may name a screen that is no longer
// attached, and a window there could never be grabbed again.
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

}  // namespace dn
