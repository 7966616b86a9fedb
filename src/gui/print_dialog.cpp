#include "gui/print_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "gui/progress_bar.h"
#include "gui/screen_place.h"
#include "ui_PRINTDLG.h"

namespace dn::gui {

PrintDialog::PrintDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::PrintDialog>()),
      owner_(owner) {
  ui_->setupUi(this);
  setModal(false);
  hold_.add_cancel_button(ui_->escButton);
}

PrintDialog::~PrintDialog() = default;

ProgressBar* PrintDialog::bar() const {
  return ui_->progressBar;
}

bool PrintDialog::show_percent(int percent) {
  if (!isVisible()) {
    adjustSize();
    if (owner_ != nullptr) place_in_dialog_units(this, owner_, 100, 64);
    show();
  }
  ui_->progressBar->set_percent(percent);
  return hold_.pump();
}

void PrintDialog::closeEvent(QCloseEvent* event) {
  // Only the end of the operation takes the window away.
  event->ignore();
}

void PrintDialog::keyPressEvent(QKeyEvent* event) {
  // ESC is the operation's (seen at its next progress step); a dialog would close on it.
  event->accept();
}

}  // namespace dn::gui
