// The about box "ABOUTBOX": picture, program icon and version text, centred on the
// screen. Only OK (or Enter) closes it: ESC does nothing, and it has no close button.
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class AboutBox;
}

namespace dn::gui {

// The version text of field 2118. It names no product, company or person.
QString about_text();

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);
  ~AboutBox() override;

  // ESC and every other way to cancel leave the box open.
  void reject() override {}

 private:
  std::unique_ptr<Ui::AboutBox> ui_;
};

}  // namespace dn::gui
