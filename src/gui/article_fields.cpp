#include "gui/article_fields.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "gui/ansi_text.h"
#include "platform/messages.h"

namespace dn::gui {

namespace {

struct ControlName {
  int control;
  const char* name;
};

constexpr ControlName kNames[] = {
    {control::article_number, "articleNumberEdit"},
    {control::type, "typeEdit"},
    {control::main_group, "mainGroupEdit"},
    {control::product_group, "productGroupEdit"},
    {control::short_text1, "shortText1Edit"},
    {control::short_text2, "shortText2Edit"},
    {control::supplier, "supplierEdit"},
    {control::discount, "discountEdit"},
    {control::ean, "eanEdit"},
    {control::gross_price, "grossPriceEdit"},
    {control::net_price, "netPriceEdit"},
    {control::price_unit, "priceUnitEdit"},
    {control::unit, "unitEdit"},
    {control::catalogue_page, "cataloguePageEdit"},
    {control::long_text, "longTextEdit"},
    {control::gross_caption, "grossCaptionLabel"},
    {control::net_caption, "netCaptionLabel"},
};

}  // namespace

QString control_object_name(int control) {
  for (const ControlName& n : kNames) {
    if (n.control == control) return QString::fromLatin1(n.name);
  }
  return {};
}

QWidget* find_control(QWidget* dialog, int control) {
  const QString name = control_object_name(control);
  return name.isEmpty() ? nullptr : dialog->findChild<QWidget*>(name);
}

void show_article_controls(QWidget* dialog, const std::vector<ControlText>& texts) {
  for (const ControlText& t : texts) {
    QWidget* widget = find_control(dialog, t.control);
    if (widget == nullptr) continue;
    QString text = from_ansi(t.text);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // A typing limit must not cut what is shown.
      if (edit->maxLength() < text.size()) edit->setMaxLength(static_cast<int>(text.size()));
      edit->setText(text);
      edit->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
      text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
      box->setPlainText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      label->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      combo->setEditText(text);
    }
  }
}

void limit_article_controls(QWidget* dialog) {
  const bool has_type = find_control(dialog, control::type) != nullptr;
  limit_article_controls(dialog, article_control_limits(has_type));
}

void limit_article_controls(QWidget* dialog, std::span<const ControlLimit> limits) {
  for (const ControlLimit& limit : limits) {
    auto* edit = qobject_cast<QLineEdit*>(find_control(dialog, limit.control));
    if (edit != nullptr && !edit->isReadOnly()) edit->setMaxLength(limit.max_chars);
  }
}

void fit_article_controls(QWidget* dialog, std::span<const ControlLimit> limits) {
  for (const ControlLimit& limit : limits) {
    auto* edit = qobject_cast<QLineEdit*>(find_control(dialog, limit.control));
    if (edit == nullptr) continue;
    const QFontMetrics fm(edit->font());
    // Article texts are mostly capitals and digits: their average width, rounded up.
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const int per_char = (fm.horizontalAdvance(sample) + sample.size() - 1) / sample.size();
    // The line edit's frame and margins: its size hint less the text it is sized for.
    const int frame = edit->sizeHint().width() - fm.horizontalAdvance(QLatin1Char('x')) * 17;
    edit->setFixedWidth(per_char * limit.max_chars + frame + 2);
  }
}

bool read_typed_controls(QWidget* dialog, Host& host, std::vector<ControlText>* entries) {
  std::vector<ControlText> typed;
  for (const ControlName& n : kNames) {
    auto* edit = qobject_cast<QLineEdit*>(dialog->findChild<QWidget*>(QLatin1String(n.name)));
    if (edit == nullptr || edit->isReadOnly()) continue;
    typed.push_back({n.control, edit->text().toStdString()});
  }
  int refused = 0;
  std::string message;
  if (encode_typed_controls(typed, entries, &refused, &message)) return true;
  host.show_message(kCaption, message, Icon::warning);
  if (QWidget* field = find_control(dialog, refused)) field->setFocus();
  return false;
}

}  // namespace dn::gui
