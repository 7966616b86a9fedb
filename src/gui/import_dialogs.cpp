/*
 * ImportDialog is the shared base of the four dialogs. A derived dialog builds its form, registers
 * counters with show_counter_in, then calls attach. accept runs the derived run_import under a
 * ProgressScope, and the core calls back show_percent, show_counter and show_file_name through
 * ProgressView. Counter values are buffered and written to labels only when they change.
 * make_import_dialog picks the derived class by command number.
 */
#include "gui/import_dialogs.h"

#include <QCloseEvent>
#include <QFile>

#include "gui/progress_bar.h"
#include "gui/screen_place.h"
#include "import/article_import.h"
#include "import/discount_import.h"
#include "import/group_import.h"
#include "import/price_import.h"
#include "platform/messages.h"
#include "shell/commands.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/text_store.h"
#include "ui_DATANORM.h"
#include "ui_PREISE.h"
#include "ui_RABATT.h"
#include "ui_WARENGR.h"

namespace dn::gui {

namespace {

// This turns a Counter into an index of the three four-slot arrays, so every Counter used must be
// below 4.
std::size_t slot(Counter counter) {
  return static_cast<std::size_t>(counter);
}

}  // namespace

// ---------------------------------------------------------------- the common part

ImportDialog::ImportDialog(Session& session, QtHost& host, QString path, QWidget* parent)
    : QDialog(parent), session_(session), host_(host), path_(QFile::encodeName(path)) {}

ImportDialog::~ImportDialog() = default;

void ImportDialog::attach(QLabel* file_label, ProgressBar* bar, QPushButton* ok,
                          QPushButton* cancel) {
  file_label_ = file_label;
  bar_ = bar;
  ok_ = ok;
  // The label decodes the stored local-encoded path back into a QString.
  file_label_->setText(QFile::decodeName(path_.c_str()));
  connect(ok_, &QPushButton::clicked, this, &ImportDialog::accept);
  // The article dialog passes null here, so ESC is its only way to cancel.
  if (cancel != nullptr) {
    connect(cancel, &QPushButton::clicked, this, &ImportDialog::reject);
    hold_.add_cancel_button(cancel);
  }
  center_on_screen(this);
}

// All three arrays start equal, so write_counters writes nothing for this counter until the import
// changes it.
void ImportDialog::show_counter_in(Counter counter, QLabel* label, long value) {
  counter_labels_[slot(counter)] = label;
  counters_[slot(counter)] = value;
  shown_[slot(counter)] = value;
  label->setText(QString::number(value));
}

void ImportDialog::accept() {
  // This guards against a second start if OK is activated again while events are pumped during
  // run_import.
  if (running_) return;
  running_ = true;
  // A cancel left over from before the run must not stop the new import at once.
  cancel_ = false;
  ok_->setEnabled(false);
  ImportState state;
  Status failure;
  {
    // The scope ends before the final counter flush and any message box.
    ProgressScope scope(host_, *this);
    failure = run_import(state);
  }
  // Values noted after the last progress step reach the labels only through this last flush.
  write_counters();
  running_ = false;
  session_.result_code = state.result_code;
  PriceSettings& prices = session_.prices;
  // The import may have changed data_currency, so euro_factor is derived again from it and
  // show_in_euro.
  prices.euro_factor = derive_euro_factor(prices.data_currency, prices.show_in_euro);
  // A warning appears only when the run returned no store failure but the input was not read,
  // since the stores report their own failures.
  if (failure.ok() && state.result_code == kResultNotRead) {
    // The stores told the user themselves; an input file that could not be read did not.
    host_.show_message(kCaption,
                       describe_import_end(state.result_code, state.failure,
                                           state.file.empty() ? path_ : state.file),
                       Icon::warning);
  }
  // The dialog closes with result 1 even after a cancel or a failure; the outcome is carried in
  // session_.result_code.
  QDialog::accept();
}

void ImportDialog::reject() {
  if (running_) {
    // While running, reject only notes the request; the next show_percent hands it to the core.
    cancel_ = true;
    return;
  }
  QDialog::reject();
}

void ImportDialog::closeEvent(QCloseEvent* event) {
  if (running_) {
    // Closing by the title bar is refused until run_import returns.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

bool ImportDialog::show_percent(int percent) {
  write_counters();
  bar_->set_percent(percent);
  // pump processes pending events, which keeps the windows painted and lets "Abbruch" clicks set
  // cancel_, and it reports ESC itself.
  const bool escape = hold_.pump();
  const bool cancel = escape || cancel_;
  // Each request is answered once. For example, a click sets cancel_, the next call returns true,
  // and later calls return false unless the user cancels again.
  cancel_ = false;
  return cancel;
}

void ImportDialog::show_counter(Counter counter, long value) {
  // Only the value is noted here; the label is written at the next progress step.
  counters_[slot(counter)] = value;
}

void ImportDialog::show_file_name(const std::string& path) {
  file_label_->setText(QFile::decodeName(path.c_str()));
}

void ImportDialog::write_counters() {
  for (std::size_t i = 0; i < counters_.size(); ++i) {
    // Slots with no label were never registered by show_counter_in and are skipped.
    if (counter_labels_[i] == nullptr || counters_[i] == shown_[i]) continue;
    shown_[i] = counters_[i];
    counter_labels_[i]->setText(QString::number(counters_[i]));
  }
}

namespace {

// ---------------------------------------------------------------- "DATANORM"

class ArticleImportDialog final : public ImportDialog {
 public:
  ArticleImportDialog(Session& session, QtHost& host, const QString& path, QWidget* parent)
      : ImportDialog(session, host, path, parent),
        ui_(std::make_unique<Ui::ArticleImportDialog>()) {
    ui_->setupUi(this);
    StoreSet& stores = session.stores();
    // The start value is the last position plus one; for example, a last position of 41 shows 42.
    show_counter_in(Counter::articles, ui_->articleCountLabel,
                    stores.articles().article_last() + 1L);
    show_counter_in(Counter::texts, ui_->textCountLabel, stores.texts().text_last() + 1L);
    attach(ui_->fileLabel, ui_->progressBar, ui_->okButton, nullptr);
  }

 protected:
  Status run_import(ImportState& state) override {
    ArticleImportOptions options;
    options.supplier = ui_->supplierEdit->text().toStdString();
    options.create_missing = ui_->createMissingCheck->isChecked();
    // The article import runs interactively, with the host asking the user during the run.
    options.interactive = true;
    // The article and price imports set first_file before the core runs; the group and discount
    // imports do not.
    state.first_file = true;
    return import_articles(session().stores(), host(), state, session().prices.data_currency,
                           path(), options);
  }

 private:
  std::unique_ptr<Ui::ArticleImportDialog> ui_;
};

// ---------------------------------------------------------------- "PREISE"

class PriceImportDialog final : public ImportDialog {
 public:
  PriceImportDialog(Session& session, QtHost& host, const QString& path, QWidget* parent)
      : ImportDialog(session, host, path, parent), ui_(std::make_unique<Ui::PriceImportDialog>()) {
    ui_->setupUi(this);
    show_counter_in(Counter::updated, ui_->countLabel, 0);
    attach(ui_->fileLabel, ui_->progressBar, ui_->okButton, ui_->cancelButton);
  }

 protected:
  Status run_import(ImportState& state) override {
    state.first_file = true;
    return import_prices(session().stores(), host(), state, session().prices.data_currency, path());
  }

 private:
  std::unique_ptr<Ui::PriceImportDialog> ui_;
};

// ---------------------------------------------------------------- "WARENGR"

class GroupImportDialog final : public ImportDialog {
 public:
  GroupImportDialog(Session& session, QtHost& host, const QString& path, QWidget* parent)
      : ImportDialog(session, host, path, parent), ui_(std::make_unique<Ui::GroupImportDialog>()) {
    ui_->setupUi(this);
    show_counter_in(Counter::records, ui_->countLabel, session.stores().groups().group_last() + 1L);
    attach(ui_->fileLabel, ui_->progressBar, ui_->okButton, ui_->cancelButton);
  }

 protected:
  Status run_import(ImportState& state) override {
    return import_product_groups(session().stores(), host(), state, path());
  }

 private:
  std::unique_ptr<Ui::GroupImportDialog> ui_;
};

// ---------------------------------------------------------------- "RABATT"

class DiscountImportDialog final : public ImportDialog {
 public:
  DiscountImportDialog(Session& session, QtHost& host, const QString& path, QWidget* parent)
      : ImportDialog(session, host, path, parent),
        ui_(std::make_unique<Ui::DiscountImportDialog>()) {
    ui_->setupUi(this);
    show_counter_in(Counter::records, ui_->countLabel,
                    session.stores().discounts().keyed().last() + 1L);
    attach(ui_->fileLabel, ui_->progressBar, ui_->okButton, ui_->cancelButton);
  }

 protected:
  Status run_import(ImportState& state) override {
    return import_discount_groups(session().stores(), host(), state, path());
  }

 private:
  std::unique_ptr<Ui::DiscountImportDialog> ui_;
};

}  // namespace

std::unique_ptr<ImportDialog> make_import_dialog(int command, Session& session, QtHost& host,
                                                 const QString& path, QWidget* parent) {
  switch (command) {
    case command::import_articles:
      return std::make_unique<ArticleImportDialog>(session, host, path, parent);
    case command::import_prices:
      return std::make_unique<PriceImportDialog>(session, host, path, parent);
    case command::import_groups:
      return std::make_unique<GroupImportDialog>(session, host, path, parent);
    case command::import_discounts:
      return std::make_unique<DiscountImportDialog>(session, host, path, parent);
    // For a number that is not an import command, null is returned and no dialog is created.
    default:
      return nullptr;
  }
}

}  // namespace dn::gui
