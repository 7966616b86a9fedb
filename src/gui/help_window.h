// The help window: the German help page shipped with the program (resources/help/), in a
// window of its own beside the main window. F1 and "Online-Hilfe" show it and bring it to
// the front; links inside the page move within it, links to the web open the browser.
//
// Threads: the GUI thread.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace dn::gui {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // A top-level window; `parent` owns it and keeps it above itself.
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the start of the page, raised and active.
  void show_page();

  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

}  // namespace dn::gui
