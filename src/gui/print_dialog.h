// "PRINTDLG": the small modeless window that shows the progress of an operation without a
// dialog of its own (export, maintenance, search): title "Datanorm Tessaro Varnel", the
// text "Abbrechen", the progress field and the button "ESC", which cancels like the ESC
// key. It has no close box.
//
// Use it through PrintDialogScope:
//
//   {
//     PrintDialogScope progress(host, pane);     // the host's progress view from here on
//     export_selection(stores, ..., host);        // host.progress_poll(...) draws it
//   }                                             // gone, and the host idle again
//
// The window appears at the first progress step that draws (an operation that first asks
// a question, or ends before any step, never shows it), at 100, 64 dialog units from the
// top-left corner of its owner.
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include <QDialog>

#include "gui/progress_scope.h"
#include "gui/qt_host.h"

namespace Ui {
class PrintDialog;
}

namespace dn::gui {

class ProgressBar;

class PrintDialog : public QDialog, public ProgressView {
  Q_OBJECT

 public:
  // `owner` (the window the operation belongs to) places the dialog and owns it as a
  // window; it must outlive the dialog.
  explicit PrintDialog(QWidget* owner);
  ~PrintDialog() override;

  bool show_percent(int percent) override;
  void show_counter(Counter, long) override {}
  void show_file_name(const std::string&) override {}

  ProgressBar* bar() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::PrintDialog> ui_;
  QWidget* owner_;
  InputHold hold_;
};

class PrintDialogScope {
 public:
  // `host` and `owner` must outlive the scope.
  PrintDialogScope(QtHost& host, QWidget* owner) : dialog_(owner), scope_(host, dialog_) {}

  PrintDialog& dialog() { return dialog_; }

 private:
  PrintDialog dialog_;
  ProgressScope scope_;
};

}  // namespace dn::gui
