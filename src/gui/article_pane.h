// The article pane "ARTIKEL": fills the main window's client area and shows the current
// article of its ArticleBrowser (fields, group names, long text, prices by the price
// settings), with the five browsing buttons along the bottom. It carries out the pane
// commands (shell/commands.h); those that belong to the main window (the selection 1040,
// the copy 1044) it passes on through main_command().
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include <QWidget>

#include "browse/article_browser.h"
#include "browse/article_controls.h"
#include "browse/price_settings.h"
#include "platform/host.h"

namespace Ui {
class ArticlePane;
}

namespace dn::gui {

class ArticlePane : public QWidget {
  Q_OBJECT

 public:
  // `stores`, `prices` and `host` must outlive the pane. The article at position 0 is read
  // at once, so the first paint shows it.
  ArticlePane(StoreSet& stores, const PriceSettings& prices, Host& host, QWidget* parent = nullptr);
  ~ArticlePane() override;

  ArticleBrowser& browser() { return browser_; }

  // Runs a pane command: 1041 previous, 1042 next, 1040 and 1044 passed on to the main
  // window, 1043 and 2027-2029 (search, edit, delete, new). Other numbers do nothing.
  void run_command(int id);

  // Shows the current article again. With `settings_changed` the price captions are
  // derived afresh from the price settings first (after the currency or copper dialog).
  void refresh(bool settings_changed = false);

  const PriceCaptions& captions() const { return captions_; }

 signals:
  // A command of the main window, asked for by a pane button.
  void main_command(int id);
  // The pane has been painted for the first time (with the current article in it).
  void first_painted();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void size_fields();
  void step(StepDirection direction);
  void not_built_yet();

  std::unique_ptr<Ui::ArticlePane> ui_;
  ArticleBrowser browser_;
  const PriceSettings& prices_;
  Host& host_;
  PriceCaptions captions_;
  bool painted_ = false;
};

}  // namespace dn::gui
