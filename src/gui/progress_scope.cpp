/*
 * InputHold lets pending events run during a long operation while it swallows user input, noting
 * only ESC or a press on a registered cancel button as a cancel. pump is called at each progress
 * step and reports whether a cancel came since the previous pump. ProgressScope gives a host its
 * progress view for as long as the scope lives.
 */
#include "gui/progress_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

#include "platform/vector_state.h"

namespace dn::gui {

void InputHold::add_cancel_button(QAbstractButton* button) {
  cancel_buttons_.emplace_back(button);
}

bool InputHold::pump() {
  // The filter is installed only around processEvents, so input outside progress steps is handled
  // normally.
  qApp->installEventFilter(this);
  QCoreApplication::processEvents();
  clear_vector_upper_state();  // the painting may have left it dirty for the core's work
  qApp->removeEventFilter(this);
  const bool cancel = cancel_;
  // Clearing the flag means each cancel request is reported once.
  cancel_ = false;
  return cancel;
}

bool InputHold::on_cancel_button(QObject* watched) const {
  for (const QPointer<QAbstractButton>& button : cancel_buttons_) {
    // A deleted button leaves a null QPointer and is skipped, and a disabled button does not
    // cancel.
    if (button != nullptr && button->isEnabled() && button.data() == watched) return true;
  }
  return false;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) cancel_ = true;
      // Every key press is swallowed; only ESC sets the flag.
      return true;
    case QEvent::ShortcutOverride:
      // Taken as a key of the focused widget, so no shortcut fires; the key press that
      // follows ends above.
      event->accept();
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (on_cancel_button(watched)) cancel_ = true;
      return true;
    case QEvent::Close:
      // Ignoring Close keeps every window open while the operation runs.
      event->ignore();
      return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
      // Swallowed with no effect.
      return true;
    default:
      return false;
  }
}

ProgressScope::ProgressScope(QtHost& host, ProgressView& view) : host_(host) {
  host_.set_progress_view(&view);
}

ProgressScope::~ProgressScope() {
  // Leaves the host with no progress view.
  host_.set_progress_view(nullptr);
}

}  // namespace dn::gui
