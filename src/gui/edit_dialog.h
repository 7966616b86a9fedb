// The edit dialog "ARTIKELEDIT" (title "Artikel ändern") and the pane's hand edits that
// use it: edit (2027), new (2029) and delete (2028). The decisions are
// browse/article_edit.h; the dialog moves texts between its fields and the core. It shows
// the stored prices without markup, copper surcharge or conversion and the discount group
// itself; every field takes as many characters as the record keeps.
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include <QDialog>

#include "browse/article_browser.h"
#include "browse/price_settings.h"
#include "gui/qt_host.h"

namespace Ui {
class EditDialog;
}

namespace dn::gui {

class ArticlePane;

class EditDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `article` (the all-zero one for a new article), centred on the screen; the price
  // captions name the data currency of `prices`.
  EditDialog(const ArticleView& article, const PriceSettings& prices, QWidget* parent = nullptr);
  ~EditDialog() override;

  // The record of the entries; valid after the dialog was accepted.
  const ArticleRecord& record() const { return record_; }

  // "&Übernehmen": takes the entries, unless one holds a character the stores cannot keep
  // (then a message says so and the dialog stays open).
  void accept() override;

 private:
  std::unique_ptr<Ui::EditDialog> ui_;
  QtHost host_;
  ArticleRecord before_;
  ArticleRecord record_;
};

// The three commands. `host` is the main window's; `owner` owns the dialog.
void run_edit(ArticlePane& pane, const PriceSettings& prices, Host& host, QWidget* owner);
void run_new(ArticlePane& pane, const PriceSettings& prices, Host& host, QWidget* owner);
void run_delete(ArticlePane& pane, Host& host);

}  // namespace dn::gui
