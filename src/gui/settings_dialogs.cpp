/*
 * Builds the two price settings dialogs from the states in shell/price_dialogs.h and writes
 * settings back only from accept. The currency dialog sets its radio buttons and euro box from
 * currency_dialog_state and re-enables the box whenever the choice changes. The copper dialog
 * reads the price through open_copper_dialog, limits the entry, and on OK applies it, reporting a
 * failed save but closing anyway.
 */
#include "gui/settings_dialogs.h"

#include "gui/ansi_text.h"
#include "gui/screen_place.h"
#include "platform/messages.h"
#include "shell/price_dialogs.h"
#include "ui_KUPFER.h"
#include "ui_WAEHRUNG.h"

namespace dn::gui {

// ---------------------------------------------------------------- "WAEHRUNG"

CurrencyDialog::CurrencyDialog(PriceSettings& settings, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::CurrencyDialog>()), settings_(settings) {
  ui_->setupUi(this);
  const CurrencyDialogState state = currency_dialog_state(settings);
  // At most one radio button ends up checked; a state whose choice is none leaves all three clear.
  ui_->dmRadio->setChecked(state.choice == CurrencyChoice::dm);
  ui_->atsRadio->setChecked(state.choice == CurrencyChoice::ats);
  ui_->eurRadio->setChecked(state.choice == CurrencyChoice::eur);
  ui_->showInEuroCheck->setChecked(state.euro_box_checked);
  ui_->showInEuroCheck->setEnabled(state.euro_box_enabled);
  for (QRadioButton* radio : {ui_->eurRadio, ui_->dmRadio, ui_->atsRadio}) {
    // toggled fires for the button losing its check as well as the one gaining it; follow_choice
    // reads the current checks each time, so the second call changes nothing.
    connect(radio, &QRadioButton::toggled, this, &CurrencyDialog::follow_choice);
  }
  connect(ui_->okButton, &QPushButton::clicked, this, &CurrencyDialog::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &CurrencyDialog::reject);
  center_on_screen(this);
}

CurrencyDialog::~CurrencyDialog() = default;

namespace {

CurrencyChoice chosen(const Ui::CurrencyDialog& ui) {
  if (ui.dmRadio->isChecked()) return CurrencyChoice::dm;
  if (ui.atsRadio->isChecked()) return CurrencyChoice::ats;
  if (ui.eurRadio->isChecked()) return CurrencyChoice::eur;
  return CurrencyChoice::none;
}

}  // namespace

void CurrencyDialog::follow_choice() {
  ui_->showInEuroCheck->setEnabled(euro_box_enabled(chosen(*ui_)));
}

void CurrencyDialog::accept() {
  apply_currency_dialog(chosen(*ui_), ui_->showInEuroCheck->isChecked(), &settings_);
  QDialog::accept();
}

// ---------------------------------------------------------------- "KUPFER"

CopperDialog::CopperDialog(PriceSettings& settings, Config config, Host& host, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::CopperDialog>()),
      settings_(settings),
      config_(std::move(config)),
      host_(host) {
  ui_->setupUi(this);
  ui_->unitLabel->setText(QString::fromStdString(copper_unit_text(settings)));
  ui_->priceEdit->setMaxLength(static_cast<int>(kCopperEntryLimit));
  ui_->priceEdit->setText(QString::fromStdString(open_copper_dialog(config_, &settings_)));
  // Selected so that typing replaces the shown price at once.
  ui_->priceEdit->selectAll();
  connect(ui_->okButton, &QPushButton::clicked, this, &CopperDialog::accept);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &CopperDialog::reject);
}

CopperDialog::~CopperDialog() = default;

void CopperDialog::accept() {
  const Status s = apply_copper_dialog(to_ansi(ui_->priceEdit->text()), config_, &settings_);
  if (!s.ok()) {
    host_.show_message(kCaption, copper_price_not_saved_text(s), Icon::warning);
  }
  // The dialog closes even after a failed write; the message only reports it.
  QDialog::accept();
}

}  // namespace dn::gui
