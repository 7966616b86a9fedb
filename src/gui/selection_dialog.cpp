/*
 * Shows the criteria in force, reads the typed entries back into its own copy on Aus&wahl, and
 * stores the dialog's place on every close. run_selection then applies the criteria under the wait
 * cursor and repaints the pane only when a match was found.
 */
#include "gui/selection_dialog.h"


#include "browse/selection_command.h"
#include "gui/article_fields.h"
#include "gui/article_pane.h"
#include "gui/screen_place.h"
#include "gui/wait_cursor.h"
#include "ui_ARTIKELAUSWAHL.h"

namespace dn::gui {

SelectionDialog::SelectionDialog(const ArticleRecord& criteria, Config config, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::SelectionDialog>()),
      config_(std::move(config)),
      host_(this),
      criteria_(criteria) {
  ui_->setupUi(this);
  limit_article_controls(this);
  fit_article_controls(this, article_control_limits(true));
  show_article_controls(this, selection_dialog_controls(criteria));
  connect(ui_->selectButton, &QPushButton::clicked, this, &SelectionDialog::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &SelectionDialog::reject);
  move_to_stored(this, config_.load_query_position());
  ui_->articleNumberEdit->setFocus();
}

SelectionDialog::~SelectionDialog() = default;

void SelectionDialog::accept() {
  std::vector<ControlText> entries;
  // When the entries are refused, the dialog stays open and criteria_ keeps the criteria it was
  // opened with.
  if (!read_typed_controls(this, host_, &entries)) return;
  criteria_ = criteria_from_entries(entries);
  QDialog::accept();
}

void SelectionDialog::done(int result) {
  // A place that cannot be written is no reason to keep the user from the selection; the
  // dialog then opens where it opened this time.
  (void)config_.store_query_position(stored_position(this));
  QDialog::done(result);
}

void run_selection(ArticlePane& pane, Config config, Host& host, QWidget* owner) {
  ArticleBrowser& browser = pane.browser();
  if (browser.store_empty()) return;
  // The dialog keeps a copy of the criteria, so the browser's criteria change only through
  // apply_selection, never on cancel.
  SelectionDialog dialog(browser.selection_criteria, std::move(config), owner);
  if (dialog.exec() != QDialog::Accepted) return;
  bool found = false;
  {
    WaitCursor wait;
    // The WaitCursor ends before the repaint below, so the pane is redrawn under the normal
    // cursor.
    found = apply_selection(browser, dialog.criteria(), host);
  }
  if (found) pane.refresh();
}

}  // namespace dn::gui
