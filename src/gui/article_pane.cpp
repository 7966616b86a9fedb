#include "gui/article_pane.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>

#include "gui/article_fields.h"
#include "gui/edit_dialog.h"
#include "gui/search_dialog.h"
#include "gui/wait_cursor.h"
#include "platform/messages.h"
#include "shell/commands.h"
#include "ui_ARTIKEL.h"

namespace dn::gui {

namespace {

// "Courier New" 10, or its metric twin where it is missing.
QFont pane_font() {
  QFont font;
  font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSize(10);
  return font;
}

// How many characters each field shows: `chars` when the window is wide enough, at least
// `min_chars` at its smallest size. Fields with a short label start in the second column.
struct FieldWidth {
  int control;
  int chars;
  int min_chars;
  bool short_label = false;
};

constexpr FieldWidth kFieldWidths[] = {
    {control::article_number, 15, 15},    {control::catalogue_page, 8, 8},
    {control::type, 40, 40, true},        {control::short_text1, 40, 40, true},
    {control::short_text2, 40, 40, true}, {control::main_group, 40, 24},
    {control::product_group, 40, 24},     {control::supplier, 20, 20},
    {control::discount, 40, 24},          {control::ean, 14, 14},
    {control::gross_price, 12, 12},       {control::net_price, 12, 12},
    {control::price_unit, 5, 5},          {control::unit, 4, 4},
};

}  // namespace

ArticlePane::ArticlePane(StoreSet& stores, const PriceSettings& prices, Host& host, Config config,
                         QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::ArticlePane>()),
      browser_(stores),
      prices_(prices),
      host_(host),
      config_(std::move(config)) {
  ui_->setupUi(this);
  const QFont font = pane_font();
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setFont(font);
  ui_->longTextEdit->setFont(font);
  ui_->longTextEdit->setMinimumHeight(QFontMetrics(font).lineSpacing() * 3);
  size_fields();
  // Some styles make every text button at least 80 pixels wide; the five must fit the
  // window's smallest width side by side.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 12);
  }

  connect(ui_->selectionButton, &QPushButton::clicked, this,
          [this] { run_command(pane_command::selection); });
  connect(ui_->previousButton, &QPushButton::clicked, this,
          [this] { run_command(pane_command::previous); });
  connect(ui_->nextButton, &QPushButton::clicked, this,
          [this] { run_command(pane_command::next); });
  connect(ui_->searchButton, &QPushButton::clicked, this,
          [this] { run_command(pane_command::search); });
  connect(ui_->copyButton, &QPushButton::clicked, this,
          [this] { run_command(pane_command::copy); });

  browser_.show_current();
  refresh(true);
}

ArticlePane::~ArticlePane() = default;

void ArticlePane::size_fields() {
  // Type and the short texts have short labels, so their fields start further left and
  // show 40 characters even at the window's smallest width; every other label spans the
  // first two columns. Giving the second column its width beforehand keeps the grid from
  // spreading the wide fields' minimum over the wrong column.
  int short_labels = 0;
  for (QLabel* label : {ui_->typeLabel, ui_->shortText1Label, ui_->shortText2Label}) {
    short_labels = std::max(short_labels, label->sizeHint().width());
  }
  int long_labels = 0;
  for (QLabel* label : findChildren<QLabel*>()) {
    if (ui_->paneLayout->indexOf(label) >= 0) {
      long_labels = std::max(long_labels, label->sizeHint().width());
    }
  }
  // The captions change with the currency; make room for the longest of them.
  const QFontMetrics label_metrics(ui_->grossCaptionLabel->font());
  for (const char* caption : {"Brutto-ATS", "Brutto-EUR"}) {
    long_labels = std::max(long_labels, label_metrics.horizontalAdvance(QLatin1String(caption)));
  }
  const int spacing = ui_->paneLayout->horizontalSpacing();
  const int second_column = std::max(0, long_labels - short_labels - spacing);
  ui_->paneLayout->setColumnMinimumWidth(0, short_labels);
  ui_->paneLayout->setColumnMinimumWidth(1, second_column);
  // How much further left the fields with short labels start: by this much they may be
  // wider, so that all wide fields end at one right edge.
  const int indent = second_column + spacing;

  for (const FieldWidth& w : kFieldWidths) {
    auto* edit = qobject_cast<QLineEdit*>(find_control(this, w.control));
    if (edit == nullptr) continue;
    const QFontMetrics fm(edit->font());
    // The line edit's frame and margins: its size hint less the text it is sized for.
    const int frame = edit->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    // Two pixels more than the characters need, so a full field never scrolls.
    const auto width = [&](int chars) {
      return fm.horizontalAdvance(QString(chars, QLatin1Char('W'))) + frame + 2;
    };
    edit->setMinimumWidth(width(w.min_chars));
    edit->setMaximumWidth(width(w.chars) + (w.short_label ? indent : 0));
    edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
}

void ArticlePane::refresh(bool settings_changed) {
  if (settings_changed) {
    captions_ = price_captions(prices_, captions_);
    ui_->grossCaptionLabel->setText(QString::fromStdString(captions_.gross));
    ui_->netCaptionLabel->setText(QString::fromStdString(captions_.net));
  }
  show_article_controls(this, fill_article_controls(browser_.current(), prices_));
}

void ArticlePane::run_command(int id) {
  switch (id) {
    case pane_command::previous:
      step(StepDirection::previous);
      break;
    case pane_command::next:
      step(StepDirection::next);
      break;
    case pane_command::selection:
      emit main_command(command::selection);
      break;
    case pane_command::copy:
      emit main_command(command::copy);
      break;
    case pane_command::search:
      run_search(*this, config_, window());
      break;
    case pane_command::edit:
      run_edit(*this, prices_, host_, window());
      break;
    case pane_command::remove:
      run_delete(*this, host_);
      break;
    case pane_command::create:
      run_new(*this, prices_, host_, window());
      break;
    default:
      break;
  }
}

void ArticlePane::step(StepDirection direction) {
  std::int64_t unreadable = 0;
  bool moved = false;
  {
    WaitCursor wait;
    moved = browser_.step(direction, &unreadable);
  }
  if (moved) refresh();
  if (unreadable > 0) {
    host_.show_message(kCaption, unreadable_articles_text(unreadable), Icon::warning);
  }
}

void ArticlePane::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (!painted_) {
    painted_ = true;
    emit first_painted();
  }
}

}  // namespace dn::gui
