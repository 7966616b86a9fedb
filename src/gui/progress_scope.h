// Long operations run on the GUI thread (imports, export, maintenance, search). These
// pieces keep the windows painted while one runs and make sure nothing else starts:
//
//   InputHold      lets the events that wait run at a progress step, with every user input
//                  held off: ESC, and a click on one of its cancel buttons, become a cancel
//                  request; other keys, clicks, wheel turns, drops and close requests are
//                  dropped. Between progress steps no event runs at all (a message box the
//                  operation opens has its own loop and takes input as usual).
//   ProgressScope  for the length of a scope: a view is the host's ProgressView (so
//                  QtHost::busy() is true and the main window starts no command), and the
//                  wait cursor is shown.
//
// A view's show_percent draws, then returns InputHold::pump(): the key and the cancel
// button are looked at only when the percentage changed (Host::progress_poll).
//
// Threads: the GUI thread.
#pragma once

#include <vector>

#include <QObject>
#include <QPointer>

#include "gui/qt_host.h"
#include "gui/wait_cursor.h"

class QAbstractButton;

namespace dn::gui {

class InputHold : public QObject {
  Q_OBJECT

 public:
  InputHold() = default;

  // A click on `button` (watched, not owned) cancels like ESC.
  void add_cancel_button(QAbstractButton* button);

  // Runs the events that wait now (paints, timers, window-system events), holding off the
  // user's input as said above. True when ESC or a cancel button was pressed since the
  // last call.
  bool pump();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool on_cancel_button(QObject* watched) const;

  std::vector<QPointer<QAbstractButton>> cancel_buttons_;
  bool cancel_ = false;
};

class ProgressScope {
 public:
  // `host` and `view` must outlive the scope. Scopes do not nest.
  ProgressScope(QtHost& host, ProgressView& view);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  QtHost& host_;
  WaitCursor wait_;
};

}  // namespace dn::gui
