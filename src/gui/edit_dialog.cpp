/*
 * The dialog loads an article into the generated form, limits and sizes its fields, and on
 * acceptance turns the typed texts into a record built on the article it opened with. The run_
 * functions place the dialog between the browser's core calls and the pane refreshes that show
 * their result.
 */
#include "gui/edit_dialog.h"

#include "browse/article_edit.h"
#include "gui/article_fields.h"
#include "gui/article_pane.h"
#include "gui/screen_place.h"
#include "platform/messages.h"
#include "ui_ARTIKELEDIT.h"

namespace dn::gui {

EditDialog::EditDialog(const ArticleView& article, const PriceSettings& prices, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::EditDialog>()),
      host_(this),
      before_(article.record) {
  ui_->setupUi(this);
  // The same limits set both how many characters each field takes and how wide it is drawn.
  limit_article_controls(this, edit_control_limits());
  fit_article_controls(this, edit_control_limits());
  // The main group's name is shown, not edited; it is as wide as the pane shows it.
  const ControlLimit group_width[] = {{control::main_group, 20}};
  fit_article_controls(this, group_width);
  // "Preis:" sits at the top of the two price rows, level with the first of them.
  ui_->priceLabel->setFixedHeight(ui_->grossPriceEdit->sizeHint().height());
  const QString caption = QString::fromStdString(edit_price_caption(prices));
  ui_->grossCaptionLabel->setText(caption);
  ui_->netCaptionLabel->setText(caption);
  show_article_controls(this, edit_dialog_controls(article));
  connect(ui_->acceptButton, &QPushButton::clicked, this, &EditDialog::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &EditDialog::reject);
  center_on_screen(this);
  ui_->articleNumberEdit->setFocus();
}

EditDialog::~EditDialog() = default;

void EditDialog::accept() {
  std::vector<ControlText> entries;
  // If the typed texts cannot be read, the dialog stays open; read_typed_controls is handed host_
  // for this.
  if (!read_typed_controls(this, host_, &entries)) return;
  int refused = 0;
  std::string message;
  if (!check_edit_entries(entries, &refused, &message)) {
    host_.show_message(kCaption, message, Icon::warning);
    // The refused field is found by its control id and focused, so the user lands on the entry to
    // correct.
    if (QWidget* field = find_control(this, refused)) field->setFocus();
    return;
  }
  // The new record is built from the entries together with the record the dialog opened with.
  record_ = edited_record(entries, before_);
  QDialog::accept();
}

void run_edit(ArticlePane& pane, const PriceSettings& prices, Host& host, QWidget* owner) {
  ArticleBrowser& browser = pane.browser();
  if (!prepare_edit(browser)) return;
  // The pane is refreshed before the dialog opens, so it shows the article that prepare_edit left
  // current.
  pane.refresh();
  EditDialog dialog(browser.current(), prices, owner);
  if (dialog.exec() != QDialog::Accepted) return;
  // The pane is refreshed after storing whatever store_edited_article reported.
  store_edited_article(browser, dialog.record(), host);
  pane.refresh();
}

void run_new(ArticlePane& pane, const PriceSettings& prices, Host& host, QWidget* owner) {
  ArticleBrowser& browser = pane.browser();
  EditDialog dialog(ArticleView{}, prices, owner);
  if (dialog.exec() != QDialog::Accepted) return;
  // Unlike edit and delete, the pane is refreshed only when the new article was stored.
  if (store_new_article(browser, dialog.record(), host)) pane.refresh();
}

void run_delete(ArticlePane& pane, Host& host) {
  delete_current_article(pane.browser(), host);
  pane.refresh();
}

}  // namespace dn::gui
