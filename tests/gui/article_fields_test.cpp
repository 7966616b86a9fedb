/*
 * Tests the helpers that match control ids to child widgets by object name. show_article_controls
 * puts texts into whatever widget type carries a control's name and skips ids that have no widget
 * or no name. limit_article_controls sets typing limits, and which fields it limits depends on
 * whether a type control is present. Widgets are made by the local add helper, so their names
 * always come from control_object_name.
 */
#include "gui/article_fields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace dn::gui {

class ArticleFieldsTest : public QObject {
  Q_OBJECT

 private slots:
  void textsGoToTheWidgetsADialogHas();
  void typingLimitsDependOnTheTypeControl();
};

namespace {

template <typename T>
T* add(QWidget* dialog, int control) {
  // The widget is parented to the dialog, which deletes it. Its object name is what the helpers
  // search for.
  auto* w = new T(dialog);
  w->setObjectName(control_object_name(control));
  return w;
}

}  // namespace

void ArticleFieldsTest::textsGoToTheWidgetsADialogHas() {
  QWidget dialog;
  auto* number = add<QLineEdit>(&dialog, control::article_number);
  number->setMaxLength(3);
  auto* group = add<QComboBox>(&dialog, control::main_group);
  group->setEditable(true);
  auto* box = add<QPlainTextEdit>(&dialog, control::long_text);
  auto* caption = add<QLabel>(&dialog, control::gross_caption);

  // Two entries have nothing to fill: control::type has no widget in this dialog, and 9999 has no
  // object name. Both must be skipped without effect on the other fields.
  show_article_controls(&dialog, {{control::article_number, "4711-\xC4"},
                                  {control::main_group, "Gro\xDFh\xE4ndler"},
                                  {control::long_text, "Zeile 1\r\nZeile 2"},
                                  {control::gross_caption, "Brutto-EUR"},
                                  {control::type, "no such widget here"},
                                  {9999, "no such control"}});
  QCOMPARE(number->text(), QString::fromUtf8("4711-\u00c4"));  // whole, despite the limit
  QCOMPARE(group->currentText(), QString::fromUtf8("Gro\u00dfh\u00e4ndler"));
  // The CRLF line ending comes out as a single newline in the plain text edit.
  QCOMPARE(box->toPlainText(), QString("Zeile 1\nZeile 2"));
  QCOMPARE(caption->text(), QString("Brutto-EUR"));
  // Together with the check below, this shows that lookup is by object name only: a control with
  // no widget is not found, and an unknown id has no name to look for.
  QCOMPARE(find_control(&dialog, control::type), nullptr);
  QCOMPARE(control_object_name(9999), QString());
}

void ArticleFieldsTest::typingLimitsDependOnTheTypeControl() {
  QWidget search_like;  // no type control: only the number is limited
  auto* number = add<QLineEdit>(&search_like, control::article_number);
  auto* supplier = add<QLineEdit>(&search_like, control::supplier);
  limit_article_controls(&search_like);
  QCOMPARE(number->maxLength(), 15);
  QCOMPARE(supplier->maxLength(), 32767);  // Qt's default: no limit

  QWidget edit_like;
  add<QLineEdit>(&edit_like, control::type);
  auto* ean = add<QLineEdit>(&edit_like, control::ean);
  auto* shown_only = add<QLineEdit>(&edit_like, control::short_text1);
  shown_only->setReadOnly(true);
  // With a type control present, the EAN field gets 14 while the read-only field keeps Qt's
  // default.
  limit_article_controls(&edit_like);
  QCOMPARE(ean->maxLength(), 14);
  QCOMPARE(shown_only->maxLength(), 32767);  // read-only fields are not typed into
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::ArticleFieldsTest)
#include "article_fields_test.moc"
