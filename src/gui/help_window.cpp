/*
 * This builds a top-level window that holds a text browser on the help page in the resources.
 * show_page jumps back to the anchor "anfang" and brings the window to the front.
 */
#include "gui/help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/resources.h"

namespace dn::gui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  // The resources must be registered before setSource reads the qrc URL below.
  load_resources();
  setWindowTitle(QStringLiteral("DATANORM Tessaro \u2013 Hilfe"));
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(true);
  browser_->setSearchPaths({QStringLiteral(":/help")});
  browser_->setSource(QUrl(QStringLiteral("qrc:/help/hilfe.html")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(620, 640);
}

void HelpWindow::show_page() {
  browser_->scrollToAnchor(QStringLiteral("anfang"));
  show();
  raise();
  activateWindow();
}

}  // namespace dn::gui
