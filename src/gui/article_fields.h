// The widgets of the article controls in any dialog that shows an article: each control
// number of browse/article_controls.h has one object name, which every dialog template
// (the pane "ARTIKEL" and the edit, selection and search dialogs) gives the widget of that
// control. A dialog without a control simply has no widget of that name.
//
// Threads: the GUI thread.
#pragma once

#include <span>
#include <vector>

#include <QString>
#include <QWidget>

#include "browse/article_controls.h"
#include "platform/host.h"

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
// Sets the given typing limits on the dialog's editable line edits.
void limit_article_controls(QWidget* dialog, std::span<const ControlLimit> limits);

// Makes each of the dialog's line edits named in `limits` wide enough to show its limit
// of characters of upper-case text in its font, and no wider.
void fit_article_controls(QWidget* dialog, std::span<const ControlLimit> limits);

// The texts typed into the dialog's editable line edits, as Windows-1252 for the core
// (encode_typed_controls). True and *entries filled when every character has a byte in
// Windows-1252; otherwise `host` says which character cannot be taken, the field holding
// it gets the focus, and the result is false.
bool read_typed_controls(QWidget* dialog, Host& host, std::vector<ControlText>* entries);

}  // namespace dn::gui
