// The hand edits with the dialog "ARTIKELEDIT": edit, new and delete, driven by their keys,
// menu items and typing into the dialog's fields.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "gui/article_pane.h"
#include "gui/edit_dialog.h"
#include "gui/gui_fixture.h"
#include "gui/main_window.h"
#include "maintenance/store_test.h"
#include "support/recording_host.h"

namespace dn::gui {

class EditDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void dialogShowsStoredValuesWithTheirLimits();
  void changedNumberMovesTheArticle();
  void newArticleAndCancel();
  void deleteFirstAndLastArticle();
  void umlautsComeBackAfterARestart();
  void entriesThatCannotBeStoredAreRefused();
  void enterEditsButPressesAFocusedButton();
};

namespace {

QString pane_text(MainWindow& window, const char* name) {
  // Reads a line edit of the article pane by object name; the pane shows the current article.
  return window.pane()->findChild<QLineEdit*>(name)->text();
}
QString number_shown(MainWindow& window) {
  return pane_text(window, "articleNumberEdit");
}

// Replaces the text of a field as a user does: select all, type.
void retype(QWidget* dialog, const char* field, const QString& text) {
  // Selecting all and pressing Delete empties the field, so the field's maxLength applies to the
  // typed text alone.
  auto* edit = test::child<QLineEdit>(dialog, field);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  test::type_text(edit, text);
}

// Answers the question box that the next exec() opens, keeping its text and default.
void answer_question(bool yes, QString* text, QString* default_button) {
  // The pointers are captured by value, so the strings they point to must outlive the dialog. A
  // dialog that is not a QMessageBox stops the process with qFatal.
  test::on_next_dialog([=](QWidget* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    if (box == nullptr) qFatal("no message box");
    *text = box->text();
    *default_button = box->defaultButton() == box->button(QMessageBox::No) ? "No" : "Yes";
    box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
  });
}

// The articles in index order, as a fresh start finds them.
QStringList numbers_in_store(StoreSet& stores) {
  QStringList out;
  const KeyedStore& index = stores.articles().keyed();
  // Walks index entries 0 through last() and reads each key of kArticleKeySize bytes as Latin-1
  // text.
  for (std::int32_t i = 0; i <= index.last(); ++i) {
    const std::string_view n = field_text(index.entry(i), kArticleKeySize);
    out << QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
  }
  return out;
}

}  // namespace

void EditDialogTest::dialogShowsStoredValuesWithTheirLimits() {
  test::DataDir dir;
  dir.fill([](StoreSet& stores) {
    ArticleRecord a = dn::test::make_article("1000", "NYM-J 3x1,5", "Mantelleitung", "grau");
    // The price is stored in hundredths: 12345 is shown by the dialog as 123.45.
    a.set_i32(article_field::gross_price, 12345);
    a.set_i16(article_field::price_unit, 100);
    a.set_text(article_field::unit, "m");
    a.set_text(article_field::discount_group, "R1");
    a.set_text(article_field::discount_text, "Kabelrabatt");
    a.bytes[article_field::copper_kind] = '1';
    a.set_i16(article_field::copper_base, 150);
    a.set_copper_weight(2.5f);
    QVERIFY(dn::test::add_article(stores, a));
  });
  // Euro display and a copper price: the pane shows converted prices with surcharge.
  dir.write("DATANORM.INI", "[PARAM]\r\nWAEHRUNG=1\r\nEURO=1\r\nCU=300\r\n");
  MainWindow window(dir.start());
  test::show_active(window);
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("63.14"));

  QStringList seen;
  QMap<QString, int> limits;
  // The handler gathers the title, each field's text, the caption and the maxLength of every
  // editable field.
  test::on_next_dialog([&](QWidget* d) {
    seen << d->windowTitle();
    for (const char* name : {"articleNumberEdit", "typeEdit", "mainGroupEdit", "shortText1Edit",
                             "shortText2Edit", "supplierEdit", "cataloguePageEdit", "discountEdit",
                             "grossPriceEdit", "netPriceEdit", "priceUnitEdit", "unitEdit"}) {
      auto* edit = test::child<QLineEdit>(d, name);
      seen << edit->text();
      // mainGroupEdit is missing from expected_limits, so it must be read-only in the dialog.
      if (!edit->isReadOnly()) limits[name] = edit->maxLength();
    }
    seen << test::child<QLabel>(d, "grossCaptionLabel")->text();
    // Confirmed unchanged.
    test::child<QPushButton>(d, "acceptButton")->click();
  });
  test::press(window, Qt::Key_F7);
  // The dialog shows stored values: 123.45 unconverted, a dash in the net price, and the caption
  // DM je despite the Euro setting.
  QCOMPARE(seen, (QStringList{QString::fromUtf8("Artikel \u00e4ndern"), "1000", "NYM-J 3x1,5", "",
                              "Mantelleitung", "grau", "", "", "R1", "123.45", "-", "100", "m",
                              "DM je"}));
  const QMap<QString, int> expected_limits{
      {"articleNumberEdit", 15}, {"typeEdit", 40},       {"shortText1Edit", 40},
      {"shortText2Edit", 40},    {"supplierEdit", 20},   {"cataloguePageEdit", 8},
      {"discountEdit", 4},       {"grossPriceEdit", 11}, {"netPriceEdit", 11},
      {"priceUnitEdit", 5},      {"unitEdit", 4}};
  QCOMPARE(limits, expected_limits);
  // Nothing changed in the store: the stored prices, the copper data and the text stay.
  ArticleRecord stored;
  QVERIFY(window.pane()->browser().stores().articles().article_read(&stored, 0));
  QCOMPARE(stored.gross_price(), 12345);
  QCOMPARE(stored.copper_base(), std::int16_t{150});
  QCOMPARE(std::string(stored.text(article_field::discount_text)), std::string("Kabelrabatt"));
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("63.14"));
}

void EditDialogTest::changedNumberMovesTheArticle() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  Session& session = dir.start();
  MainWindow window(session);
  test::show_active(window);
  test::on_next_dialog([&](QWidget* d) {
    retype(d, "articleNumberEdit", "2500");
    // The comma decimal is accepted and then shown as 99.50.
    retype(d, "grossPriceEdit", "99,5");
    QTest::keyClick(d, Qt::Key_Return);  // "&Übernehmen" is the default button
  });
  window.action_for(2027)->trigger();  // "Artikel &ändern..."
  QCOMPARE(number_shown(window), QString("2500"));
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("99.50"));
  // The first article, 1000, renumbered to 2500, now sits between 2000 and 3000, at position 1.
  QCOMPARE(window.pane()->browser().current_position(), 1);
  QCOMPARE(numbers_in_store(session.stores()), (QStringList{"2000", "2500", "3000"}));
  dn::test::RecordingHost tester;
  // The store check finds no problems after the move.
  QCOMPARE(test_stores(session.stores(), tester).problems, 0);
  // Browsing goes on from the new place.
  test::press(window, Qt::Key_F4);
  QCOMPARE(number_shown(window), QString("3000"));
  test::press(window, Qt::Key_F3);
  test::press(window, Qt::Key_F3);
  QCOMPARE(number_shown(window), QString("2000"));
  // F3 on the first article stays there, so 2000 is still shown.
  test::press(window, Qt::Key_F3);
  QCOMPARE(number_shown(window), QString("2000"));
}

void EditDialogTest::newArticleAndCancel() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  Session& session = dir.start();
  MainWindow window(session);
  test::show_active(window);
  // F4 moves from 1000 to 2000, the article the pane must still show after the cancel.
  test::press(window, Qt::Key_F4);

  // Cancelled: nothing is stored, the pane stays.
  QStringList opened;
  test::on_next_dialog([&](QWidget* d) {
    for (const char* name :
         {"articleNumberEdit", "grossPriceEdit", "netPriceEdit", "priceUnitEdit"})
      opened << test::child<QLineEdit>(d, name)->text();
    retype(d, "articleNumberEdit", "9999");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  test::press(window, Qt::Key_Insert);
  // A new article opens with an empty number, dashes for both prices and a price unit of 0.
  QCOMPARE(opened, (QStringList{"", "-", "-", "0"}));
  QCOMPARE(number_shown(window), QString("2000"));
  // An article_last of 2 means there are still three articles.
  QCOMPARE(session.stores().articles().article_last(), 2);

  test::on_next_dialog([&](QWidget* d) {
    retype(d, "articleNumberEdit", "0500");
    retype(d, "typeEdit", "Abzweigdose");
    // Three decimals are cut to two, so 12.344 becomes 12.34. The non-numeric price unit abc ends
    // up shown as 1.
    retype(d, "grossPriceEdit", "12.344");
    retype(d, "priceUnitEdit", "abc");
    test::child<QPushButton>(d, "acceptButton")->click();
  });
  window.action_for(2029)->trigger();
  QCOMPARE(number_shown(window), QString("0500"));
  QCOMPARE(pane_text(window, "typeEdit"), QString("Abzweigdose"));
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("12.34"));
  QCOMPARE(pane_text(window, "priceUnitEdit"), QString("1"));
  // Compared as text, 0500 sorts before 1000, so the new article is at position 0.
  QCOMPARE(window.pane()->browser().current_position(), 0);
  QCOMPARE(numbers_in_store(session.stores()), (QStringList{"0500", "1000", "2000", "3000"}));
}

void EditDialogTest::deleteFirstAndLastArticle() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  const qint64 data_length = dir.read("ARTIKEL.DAT").size();
  Session& session = dir.start();
  MainWindow window(session);
  test::show_active(window);

  QString question;
  QString default_button;
  // The first question is answered No, so the check below shows that article 1000 is still there.
  answer_question(false, &question, &default_button);
  test::press(window, Qt::Key_Delete);
  QCOMPARE(question, QString::fromUtf8("Artikel wirklich l\u00f6schen?"));
  QCOMPARE(default_button, QString("No"));
  QCOMPARE(number_shown(window), QString("1000"));

  // The first: the second takes its place.
  answer_question(true, &question, &default_button);
  test::press(window, Qt::Key_Delete);
  QCOMPARE(number_shown(window), QString("2000"));
  QCOMPARE(numbers_in_store(session.stores()), (QStringList{"2000", "3000"}));
  QCOMPARE(dir.read("ARTIKEL.DAT").size(), data_length);  // dead space until a reorganisation

  // The last: the new last one is shown.
  test::press(window, Qt::Key_F4);
  answer_question(true, &question, &default_button);
  window.action_for(2028)->trigger();  // "Artikel ent&fernen..."
  QCOMPARE(number_shown(window), QString("2000"));
  QCOMPARE(numbers_in_store(session.stores()), (QStringList{"2000"}));

  // The only one: the empty store shows zeros, and Del asks nothing more.
  answer_question(true, &question, &default_button);
  test::press(window, Qt::Key_Delete);
  // With the store empty, the number field is empty.
  QCOMPARE(number_shown(window), QString());
  test::press(window, Qt::Key_Delete);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  // New works on the empty store and makes the first article.
  test::on_next_dialog([&](QWidget* d) {
    retype(d, "articleNumberEdit", "1");
    test::child<QPushButton>(d, "acceptButton")->click();
  });
  test::press(window, Qt::Key_Insert);
  QCOMPARE(number_shown(window), QString("1"));
}

void EditDialogTest::umlautsComeBackAfterARestart() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  // The text mixes umlauts, ß, the euro sign and ½, each of which has a Windows-1252 byte.
  const QString typed =
      QString::fromUtf8("K\u00fchlger\u00e4t \u00c4\u00d6\u00dc \u00df \u20ac \u00bd");
  {
    MainWindow window(dir.start());
    test::show_active(window);
    test::on_next_dialog([&](QWidget* d) {
      retype(d, "shortText1Edit", typed);
      retype(d, "supplierEdit", QString::fromUtf8("Gro\u00dfh\u00e4ndler"));
      test::child<QPushButton>(d, "acceptButton")->click();
    });
    test::press(window, Qt::Key_F7);
    // The window must accept closing before the data directory is stopped and its file is read.
    QVERIFY(window.close());
  }
  dir.stop();
  // Stored in Windows-1252, one byte per character.
  QVERIFY(dir.read("ARTIKEL.DAT").contains("K\xFChlger\xE4t \xC4\xD6\xDC \xDF \x80 \xBD"));
  // A fresh session reads the stored bytes back and must show the same Unicode text.
  MainWindow window(dir.start());
  test::show_active(window);
  QCOMPARE(pane_text(window, "shortText1Edit"), typed);
  QCOMPARE(pane_text(window, "supplierEdit"), QString::fromUtf8("Gro\u00dfh\u00e4ndler"));
}

void EditDialogTest::entriesThatCannotBeStoredAreRefused() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  Session& session = dir.start();
  MainWindow window(session);
  test::show_active(window);
  QString message;
  bool stayed_open = false;
  QString focused;
  QString price_message;
  QString price_focused;
  test::on_next_dialog([&](QWidget* d) {
    retype(d, "shortText2Edit", QString::fromUtf8("\u0141\u00f3d\u017a"));
    // The message handler is set before the click that shows the refusal.
    test::expect_message(&message);
    test::child<QPushButton>(d, "acceptButton")->click();
    // Read right after the click: the dialog must still be open, with focus on the field that was
    // refused.
    stayed_open = d->isVisible();
    focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    // A price beyond what the record holds is refused too, rather than cut to the limit.
    retype(d, "shortText2Edit", QString::fromUtf8("Lodz"));
    // 99999999,99 exceeds 21474836.47, which is 2147483647 hundredths, the largest signed 32-bit
    // value.
    retype(d, "netPriceEdit", "99999999,99");
    test::expect_message(&price_message);
    test::child<QPushButton>(d, "acceptButton")->click();
    price_focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    // Corrected, it is taken.
    retype(d, "netPriceEdit", "99,99");
    // With both fields valid, this third click stores the article and closes the dialog.
    test::child<QPushButton>(d, "acceptButton")->click();
  });
  test::press(window, Qt::Key_F7);
  QCOMPARE(message, QString::fromUtf8("Das Zeichen \u201e\u0141\u201c gibt es im Zeichensatz der "
                                      "Artikeldaten (Windows-1252) nicht. Bitte geben Sie den "
                                      "Text ohne dieses Zeichen ein."));
  QVERIFY(stayed_open);
  QCOMPARE(focused, QString("shortText2Edit"));
  QCOMPARE(price_message, QString::fromUtf8("Der Preis \u201e99999999,99\u201c l\u00e4sst sich "
                                            "nicht speichern: erlaubt sind Betr\u00e4ge bis "
                                            "21474836.47."));
  QCOMPARE(price_focused, QString("netPriceEdit"));
  QCOMPARE(pane_text(window, "shortText2Edit"), QString("Lodz"));
  QCOMPARE(pane_text(window, "netPriceEdit"), QString("99.99"));
  // Only texts and a price changed, so the stored keys are the same three.
  QCOMPARE(numbers_in_store(session.stores()), (QStringList{"1000", "2000", "3000"}));

  // The same in a selection pattern: refused, rather than matching a stand-in "?".
  message.clear();
  test::on_next_dialog([&](QWidget* d) {
    retype(d, "typeEdit", QString::fromUtf8("\u2192"));
    test::expect_message(&message);
    // The refusal message, quoting the arrow, is captured; the cancel button then closes the
    // dialog.
    test::child<QPushButton>(d, "selectButton")->click();
    test::child<QPushButton>(d, "cancelButton")->click();
  });
  test::press(window, Qt::Key_F2);
  QVERIFY(message.contains(QString::fromUtf8("\u201e\u2192\u201c")));
}

void EditDialogTest::enterEditsButPressesAFocusedButton() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  MainWindow window(dir.start());
  test::show_active(window);
  QString title;
  test::on_next_dialog([&](QWidget* d) {
    title = d->windowTitle();
    // The handler only records the title and closes the dialog.
    d->close();
  });
  window.pane()->findChild<QLineEdit*>("typeEdit")->setFocus();
  // Return with focus in a pane field opens the edit dialog.
  test::press(window, Qt::Key_Return);
  QCOMPARE(title, QString::fromUtf8("Artikel \u00e4ndern"));

  // On the focused ">[F4]" button Enter steps, as a click does.
  auto* next = window.pane()->findChild<QPushButton*>("nextButton");
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  next->setFocus();
  // The wait for focus comes first, since Return must reach the button itself.
  QTRY_VERIFY(next->hasFocus());
  test::press(window, Qt::Key_Return);
  QTRY_COMPARE(number_shown(window), QString("2000"));
  // Stepping with the focused button opens no dialog.
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::EditDialogTest)
#include "edit_dialog_test.moc"
