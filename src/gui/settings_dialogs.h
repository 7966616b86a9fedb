// The settings dialogs "WAEHRUNG" (currency of the data, display in euro) and "KUPFER"
// (copper daily price). Both are modal and change the price settings only on OK; the
// decisions are shell/price_dialogs.h. The caller repaints the pane after an accepted
// dialog (ArticlePane::refresh(true)).
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include <QDialog>

#include "browse/price_settings.h"
#include "platform/host.h"
#include "shell/config.h"

namespace Ui {
class CurrencyDialog;
class CopperDialog;
}  // namespace Ui

namespace dn::gui {

class CurrencyDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows `settings` (which must outlive the dialog), centred on the screen.
  explicit CurrencyDialog(PriceSettings& settings, QWidget* parent = nullptr);
  ~CurrencyDialog() override;

  void accept() override;

 private:
  void follow_choice();

  std::unique_ptr<Ui::CurrencyDialog> ui_;
  PriceSettings& settings_;
};

class CopperDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads CU afresh into `settings` (default "300"; this stays when the dialog is then
  // cancelled) and shows it in the shown currency. `host` reports a failed write of CU.
  // `settings` and `host` must outlive the dialog.
  CopperDialog(PriceSettings& settings, Config config, Host& host, QWidget* parent = nullptr);
  ~CopperDialog() override;

  void accept() override;

 private:
  std::unique_ptr<Ui::CopperDialog> ui_;
  PriceSettings& settings_;
  Config config_;
  Host& host_;
};

}  // namespace dn::gui
