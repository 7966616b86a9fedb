// Placing dialogs: centred on the screen (the about box, the currency dialog and the
// dialogs of the imports and the edit) or at a template position in dialog units from the
// owner (the copper dialog). The arithmetic is shell/window_placement.h.
//
// Threads: the GUI thread.
#pragma once

#include <QWidget>

namespace dn::gui {

// Moves `dialog`, keeping its size (its size hint when it has not been shown yet), so that
// its outer frame is centred on the screen it belongs to (the primary one by default).
void center_on_screen(QWidget* dialog);

// Moves `dialog` to `x`, `y` dialog units (by the base units of its own font) from the
// top-left corner of `owner`'s client area.
void place_in_dialog_units(QWidget* dialog, const QWidget* owner, int x, int y);

}  // namespace dn::gui
