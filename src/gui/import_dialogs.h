// The four import dialogs, each modal, centred on the screen, with the chosen file's path
// in its top line and the progress field (1080); OK runs the import of the core in the
// dialog (OK disabled meanwhile, the windows kept painted at each progress step, ESC
// cancels), then closes the dialog with result 1. ESC or "Abbruch" before OK closes it with
// result 0 and imports nothing.
//
//   "DATANORM"  (Datanorm Tessaro)          articles: path 2146, "Lieferant" 2147, the check
//               box " Zu ändernde Artikel eventuell neu anlegen" 2150, the counters
//               "Artikel:" 2148 and "Texte:" 2151 (numbers in the stores at the start),
//               "Drücken Sie <ESC> zum Abbrechen", "&OK".
//   "PREISE"    (Einlesen der Preise)        prices: path 2153, "Anzahl Datensätze:" 2154
//               (the articles updated, from 0), "&OK", "&Abbruch".
//   "WARENGR"   (Einlesen der Warengruppen)  product groups: path 2151, "Anzahl
//               Datensätze:" 2152 (groups in the store), "&OK", "&Abbruch".
//   "RABATT"    (Einlesen der Rabattgruppen) discount groups, replacing the stored ones:
//               as "WARENGR".
//
// Counters cost nothing per record: the host's counter calls only note the value, and the
// labels are written at each progress step and at the end. While the import runs,
// "Abbruch" cancels like ESC.
//
// After the dialog the session holds the import's result_code (the process exit code) and,
// for articles and prices, the delivery's currency in prices.data_currency (euro_factor
// derived anew). An input file that cannot be read is reported in German.
//
// Threads: the GUI thread.
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "gui/progress_scope.h"
#include "gui/qt_host.h"
#include "platform/status.h"
#include "shell/startup.h"

class QLabel;
class QPushButton;

namespace dn {
struct ImportState;
}

namespace dn::gui {

class ProgressBar;

class ImportDialog : public QDialog, public ProgressView {
  Q_OBJECT

 public:
  ~ImportDialog() override;

  // OK: runs the import and closes with result 1. Ignored while the import runs.
  void accept() override;
  // ESC or "Abbruch" before OK: closes with result 0. While the import runs: a cancel.
  void reject() override;

  bool show_percent(int percent) override;
  void show_counter(Counter counter, long value) override;
  void show_file_name(const std::string& path) override;

  bool running() const { return running_; }
  ProgressBar* bar() const { return bar_; }

 protected:
  // `session` and `host` must outlive the dialog.
  ImportDialog(Session& session, QtHost& host, QString path, QWidget* parent);

  // Called by the derived dialog once its controls exist. `cancel` may be null.
  void attach(QLabel* file_label, ProgressBar* bar, QPushButton* ok, QPushButton* cancel);
  // Shows `counter` in `label`, starting at `value`.
  void show_counter_in(Counter counter, QLabel* label, long value);

  // Runs the core's import on path() with the host; returns the stores' failure.
  virtual Status run_import(ImportState& state) = 0;

  Session& session() { return session_; }
  QtHost& host() { return host_; }
  const std::string& path() const { return path_; }

  void closeEvent(QCloseEvent* event) override;

 private:
  void write_counters();

  Session& session_;
  QtHost& host_;
  std::string path_;
  QLabel* file_label_ = nullptr;
  ProgressBar* bar_ = nullptr;
  QPushButton* ok_ = nullptr;
  std::array<QLabel*, 4> counter_labels_{};
  std::array<long, 4> counters_{};
  std::array<long, 4> shown_{};
  bool running_ = false;
  bool cancel_ = false;
  InputHold hold_;
};

// The dialog of an import command (command::import_articles, _prices, _groups,
// _discounts) for `path` (UTF-8 as the file dialog gives it), or null for another command.
std::unique_ptr<ImportDialog> make_import_dialog(int command, Session& session, QtHost& host,
                                                 const QString& path, QWidget* parent);

}  // namespace dn::gui
