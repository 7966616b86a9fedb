// The main window "DATANORM Tessaro": placed where the configuration says, kept on a
// screen, and at its close (close box or close()) the end of the process is written to
// DATANORM.INI: the outer rectangle (MAINX, MAINY, MAINDX, MAINDY), WAEHRUNG and EURO.
//
// Threads: the GUI thread.
#pragma once

#include <QMainWindow>

#include "shell/config.h"
#include "shell/startup.h"

namespace dn::gui {

inline constexpr const char* kCaption = "DATANORM Tessaro";

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `session` must have started `ready` and outlive the window.
  explicit MainWindow(Session& session, QWidget* parent = nullptr);

  // Sets the outer rectangle to `frame`, moved onto the primary screen when it lies on none
  // (shell/window_placement.h). Applied again once the window system has reported the
  // frame's size after the first show.
  void place(const WindowRect& frame);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void apply_placement();

  Session& session_;
  WindowRect placement_;
  bool shown_once_ = false;
};

}  // namespace dn::gui
