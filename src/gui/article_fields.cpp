/*
 * Maps article control numbers to widget object names through kNames and finds those widgets in a
 * dialog by name. show_article_controls fills each widget found according to its kind.
 * limit_article_controls sets typing limits on editable line edits. Because
 * QLineEdit::setMaxLength cuts a longer text, the limits must be set before the texts are shown.
 */
#include "gui/article_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "gui/ansi_text.h"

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

// A linear scan of the 17 entries; a number not in the table gives an empty name.
QString control_object_name(int control) {
  for (const ControlName& n : kNames) {
    if (n.control == control) return QString::fromLatin1(n.name);
  }
  return {};
}

QWidget* find_control(QWidget* dialog, int control) {
  const QString name = control_object_name(control);
  // An empty name returns null without searching the dialog.
  return name.isEmpty() ? nullptr : dialog->findChild<QWidget*>(name);
}

void show_article_controls(QWidget* dialog, const std::vector<ControlText>& texts) {
  for (const ControlText& t : texts) {
    QWidget* widget = find_control(dialog, t.control);
    if (widget == nullptr) continue;
    QString text = from_ansi(t.text);
    // The first kind that qobject_cast accepts decides how the text is set.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      // A typing limit must not cut what is shown.
      if (edit->maxLength() < text.size()) edit->setMaxLength(static_cast<int>(text.size()));
      edit->setText(text);
      // With the cursor at 0, a text longer than the field is shown from its start.
      edit->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
      // Windows line ends become single line breaks in the box.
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
  for (const ControlLimit& limit : article_control_limits(has_type)) {
    auto* edit = qobject_cast<QLineEdit*>(find_control(dialog, limit.control));
    // Read-only edits get no limit, so setMaxLength cannot cut what they show.
    if (edit != nullptr && !edit->isReadOnly()) edit->setMaxLength(limit.max_chars);
  }
}

}  // namespace dn::gui
