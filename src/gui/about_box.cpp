/*
 * Builds the about box from its UI template with the program icon and the version text, and
 * centres it.
 */
#include "gui/about_box.h"

#include "gui/resources.h"
#include "gui/screen_place.h"
#include "ui_ABOUTBOX.h"

namespace dn::gui {

QString about_text() {
  return QStringLiteral(
      "Version 1.0\n\n"
      "Artikel, Preise, Warengruppen und Rabattgruppen aus DATANORM-4.0-Dateien "
      "einlesen, ansehen, ausw\u00e4hlen, kopieren und exportieren.");
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::AboutBox>()) {
  load_resources();
  ui_->setupUi(this);
  // Without a close-button hint the title bar offers no way out, so together with the empty
  // reject() only OK closes the box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui_->iconLabel->setPixmap(program_icon().pixmap(32, 32));
  ui_->versionText->setText(about_text());
  // Wide enough for the picture and a short paragraph; the text wraps within it.
  ui_->versionText->setFixedWidth(340);
  connect(ui_->okButton, &QPushButton::clicked, this, &AboutBox::accept);
  // Centring runs after setup so that the finished size is used.
  center_on_screen(this);
}

AboutBox::~AboutBox() = default;

}  // namespace dn::gui
