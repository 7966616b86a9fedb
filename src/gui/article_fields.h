// The widgets of the article controls in any dialog that shows an article: each control
// number of browse/article_controls.h has one object name, which every dialog template
// (the pane "ARTIKEL" and the edit, selection and search dialogs) gives the widget of that
// control. A dialog without a control simply has no widget of that name.
//
// Threads: the GUI thread.
#pragma once

#include <vector>

#include <QString>
#include <QWidget>

#include "browse/article_controls.h"

namespace dn::gui {

// The object name of a control's widget ("articleNumberEdit" for 1128), empty for a
// number that is no article control.
QString control_object_name(int control);

// The widget of `control` in `dialog`, or null when the dialog lacks it.
QWidget* find_control(QWidget* dialog, int control);

// Puts the texts (Windows-1252) into the dialog's widgets: line edits, labels, plain-text
// boxes (CR LF shown as line breaks) and combo boxes; controls the dialog lacks are
// skipped. The texts are shown whole, whatever typing limit a widget has.
void show_article_controls(QWidget* dialog, const std::vector<ControlText>& texts);

// Sets the typing limits of article_control_limits on the dialog's editable line edits.
void limit_article_controls(QWidget* dialog);

}  // namespace dn::gui
