// Placing dialogs: centred on the screen (the about box, the currency dialog and the
// dialogs of the imports and the edit), at a template position in dialog units from the
// owner (the copper dialog), or where they were last closed (selection and search). The arithmetic
// is shell/window_placement.h.
//
// Threads: the GUI thread.
#pragma once

#include <QWidget>

#include "shell/config.h"

namespace dn::gui {

// Moves `dialog`, keeping its size (its size hint when it has not been shown yet), so that
// its outer frame is centred on the screen it belongs to (the primary one by default).
void center_on_screen(QWidget* dialog);

// Moves `dialog` to `x`, `y` dialog units (by the base units of its own font) from the
// top-left corner of `owner`'s client area.
void place_in_dialog_units(QWidget* dialog, const QWidget* owner, int x, int y);

// `window` (outer frame, screen pixels) when it lies on one of the attached screens, else
// moved (and shrunk where needed) onto the primary screen: keep_on_screen with the
// screens' available areas.
WindowRect on_attached_screen(const WindowRect& window);

// Moves `dialog`, keeping its size, so that the top-left corner of its outer frame is at
// `at` (a position stored in DATANORM.INI). A place on no attached screen is moved onto
// the primary one (keep_on_screen), so the dialog can always be reached.
void move_to_stored(QWidget* dialog, const DialogPosition& at);

// The top-left corner of the dialog's outer frame, as move_to_stored takes it.
DialogPosition stored_position(const QWidget* dialog);

}  // namespace dn::gui
