// The search dialog "ARTIKELSUCHEN" and the pane's search command (1043) that runs it. The
// decisions are browse/search.h (the scan, the list's order, the option coupling); the
// dialog moves texts between its controls and the core. Moving through the result list
// (keys or mouse) moves the pane with it; Enter in the list or a double click closes the
// dialog with that article current. It opens where it was last closed (SEARCHX, SEARCHY)
// and writes its place back whenever it closes. Term, options and list start empty each
// time.
//
// Threads: the GUI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QDialog>

#include "browse/search.h"
#include "gui/qt_host.h"
#include "shell/config.h"
#include "stores/store_set.h"

namespace Ui {
class SearchDialog;
}

namespace dn::gui {

class ArticlePane;

class SearchDialog : public QDialog {
  Q_OBJECT

 public:
  // Moves the pane to the article at a position of the article index.
  using ShowArticle = std::function<void(std::int32_t position)>;

  // `stores` must outlive the dialog; `show_article` is called whenever the list's
  // selection changes; `config` gives and takes the dialog's place.
  SearchDialog(StoreSet& stores, ShowArticle show_article, Config config,
               QWidget* parent = nullptr);
  ~SearchDialog() override;

  // The host of the scan's progress and of the dialog's messages (owned by the dialog).
  QtHost& host() { return host_; }

  void done(int result) override;

 private:
  void search();
  void switch_option(SearchOption option, bool on);
  SearchOptions options() const;
  void show_row(int row);

  std::unique_ptr<Ui::SearchDialog> ui_;
  StoreSet& stores_;
  ShowArticle show_article_;
  Config config_;
  QtHost host_;
};

// The search command: nothing in an empty store; otherwise the dialog. The selection in
// force before it is in force after it.
void run_search(ArticlePane& pane, Config config, QWidget* owner);

}  // namespace dn::gui
