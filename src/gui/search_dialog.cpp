#include "gui/search_dialog.h"

#include <QApplication>
#include <QListWidgetItem>

#include "gui/ansi_text.h"
#include "gui/article_fields.h"
#include "gui/article_pane.h"
#include "gui/print_dialog.h"
#include "gui/screen_place.h"
#include "platform/messages.h"
#include "ui_ARTIKELSUCHEN.h"

namespace dn::gui {

namespace {

// The list's entries carry the article's position in the index.
constexpr int kPositionRole = Qt::UserRole;

}  // namespace

SearchDialog::SearchDialog(StoreSet& stores, ShowArticle show_article, Config config,
                           QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::SearchDialog>()),
      stores_(stores),
      show_article_(std::move(show_article)),
      config_(std::move(config)),
      host_(this) {
  ui_->setupUi(this);
  // Only the first 15 characters of the term count, so no more can be typed.
  const ControlLimit term_limit[] = {
      {control::article_number, static_cast<int>(kSearchTermLength)}};
  limit_article_controls(this, term_limit);
  const ControlLimit term_width[] = {{control::article_number, 20}};
  fit_article_controls(this, term_width);
  // Room for an entry of a full article number and type.
  const QFontMetrics fm(ui_->resultList->font());
  ui_->resultList->setMinimumSize(fm.averageCharWidth() * 64, fm.lineSpacing() * 12);

  connect(ui_->searchButton, &QPushButton::clicked, this, &SearchDialog::search);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &SearchDialog::reject);
  connect(ui_->allFieldsCheck, &QCheckBox::clicked, this,
          [this](bool on) { switch_option(SearchOption::all_fields, on); });
  connect(ui_->groupsCheck, &QCheckBox::clicked, this,
          [this](bool on) { switch_option(SearchOption::groups, on); });
  connect(ui_->longTextsCheck, &QCheckBox::clicked, this,
          [this](bool on) { switch_option(SearchOption::long_texts, on); });
  connect(ui_->resultList, &QListWidget::currentRowChanged, this, &SearchDialog::show_row);
  connect(ui_->resultList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    show_row(ui_->resultList->row(item));
    reject();
  });
  move_to_stored(this, config_.load_search_position());
  ui_->articleNumberEdit->setFocus();
}

SearchDialog::~SearchDialog() = default;

SearchOptions SearchDialog::options() const {
  SearchOptions o;
  o.all_fields = ui_->allFieldsCheck->isChecked();
  o.groups = ui_->groupsCheck->isChecked();
  o.long_texts = ui_->longTextsCheck->isChecked();
  return o;
}

void SearchDialog::switch_option(SearchOption option, bool on) {
  const SearchOptions o = switch_search_option(options(), option, on);
  ui_->allFieldsCheck->setChecked(o.all_fields);
  ui_->groupsCheck->setChecked(o.groups);
  ui_->longTextsCheck->setChecked(o.long_texts);
}

void SearchDialog::show_row(int row) {
  QListWidgetItem* item = ui_->resultList->item(row);
  if (item != nullptr) show_article_(item->data(kPositionRole).toInt());
}

void SearchDialog::search() {
  // "&Suchen" is the default button, so Enter in the list lands here: it closes the dialog
  // with the listed article current.
  if (focusWidget() == ui_->resultList) {
    reject();
    return;
  }
  std::vector<ControlText> entries;
  if (!read_typed_controls(this, host_, &entries)) return;
  const std::string term = entries.empty() ? std::string() : entries.front().text;

  std::optional<SearchListing> listing;
  {
    // The scan's progress in "PRINTDLG" (shown once a step draws), whose "ESC" ends the
    // scan like the key; the wait cursor meanwhile.
    PrintDialogScope progress(host_, this);
    listing = list_search(stores_, term, options(), host_);
  }
  if (!listing) return;
  QListWidget* list = ui_->resultList;
  {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const SearchHit& hit : listing->entries) {
      auto* item = new QListWidgetItem(from_ansi(hit.entry));
      item->setData(kPositionRole, hit.position);
      list->addItem(item);
    }
  }
  ui_->resultLineLabel->setText(QString::fromStdString(listing->result_line));
  if (listing->selected >= 0) {
    // "PRINTDLG" had the keyboard while it was up; the list takes it now.
    activateWindow();
    list->setFocus();
    list->setCurrentRow(listing->selected);
    list->scrollToItem(list->currentItem());
  }
  if (listing->unreadable > 0) {
    host_.show_message(kCaption, unreadable_articles_text(listing->unreadable), Icon::warning);
  }
  if (listing->selected < 0) host_.show_message(kCaption, kNothingFoundText, Icon::warning);
}

void SearchDialog::done(int result) {
  // A place that cannot be written is no reason to keep the dialog open; it then opens
  // where it opened this time.
  (void)config_.store_search_position(stored_position(this));
  QDialog::done(result);
}

void run_search(ArticlePane& pane, Config config, QWidget* owner) {
  ArticleBrowser& browser = pane.browser();
  if (browser.store_empty()) return;
  const ArticleRecord selection = browser.selection_criteria;
  SearchDialog dialog(
      browser.stores(),
      [&pane](std::int32_t position) {
        pane.browser().show_at(position);
        pane.refresh();
      },
      std::move(config), owner);
  dialog.exec();
  browser.selection_criteria = selection;
}

}  // namespace dn::gui
