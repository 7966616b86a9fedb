// The selection dialog "ARTIKELAUSWAHL" and the selection command (2017) that runs it.
// The decisions are browse/selection_command.h; the dialog moves texts between its fields
// and the core. It opens where it was last closed (QUERYX, QUERYY) and writes its place
// back whenever it closes.
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include <QDialog>

#include "gui/qt_host.h"
#include "shell/config.h"
#include "stores/records.h"

namespace Ui {
class SelectionDialog;
}

namespace dn::gui {

class ArticlePane;

class SelectionDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the patterns of `criteria`; `config` gives and takes the dialog's place.
  SelectionDialog(const ArticleRecord& criteria, Config config, QWidget* parent = nullptr);
  ~SelectionDialog() override;

  // The criteria of the entries; valid after the dialog was accepted.
  const ArticleRecord& criteria() const { return criteria_; }

  // "Aus&wahl": takes the entries, unless one holds a character the stores cannot keep
  // (then a message says so and the dialog stays open).
  void accept() override;
  void done(int result) override;

 private:
  std::unique_ptr<Ui::SelectionDialog> ui_;
  Config config_;
  QtHost host_;
  ArticleRecord criteria_;
};

// The selection command: nothing in an empty store; otherwise the dialog and, after
// "Aus&wahl", the new criteria put in force with the first matching article shown or
// "Nicht gefunden!". `host` is the main window's.
void run_selection(ArticlePane& pane, Config config, Host& host, QWidget* owner);

}  // namespace dn::gui
