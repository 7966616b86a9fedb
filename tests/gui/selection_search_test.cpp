// The selection dialog "ARTIKELAUSWAHL" and the search dialog "ARTIKELSUCHEN", driven as a
// user drives them: keys into the main window, typing into the dialog's fields.
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "gui/article_pane.h"
#include "gui/gui_fixture.h"
#include "gui/main_window.h"
#include "gui/print_dialog.h"
#include "gui/search_dialog.h"
#include "gui/selection_dialog.h"

namespace dn::gui {

class SelectionSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void selectionThatMatchesNothingKeepsTheArticle();
  void selectionWithNegationStepsOnlyThroughItsArticles();
  void dialogsOpenWhereTheyWereClosed();
  void searchListsSortedAndMovesThePane();
  void searchOptionsAreCoupled();
  void searchWithoutResultSaysSo();
  void searchStopsAtFiveHundred();
  void escapeEndsTheScanWithWhatWasFound();
  void emptyStoreOpensNoDialog();
};

namespace {

// The pane's article-number field is how these tests tell which article the main window shows.
QString number_shown(MainWindow& window) {
  return window.pane()->findChild<QLineEdit*>("articleNumberEdit")->text();
}

// Articles 1000 to 6000: types "Kabel ..." for 1000, 3000 and 5000, "Dose ..." else.
void fill_six(StoreSet& stores) {
  // The type of 1000 holds a single Windows-1252 byte, which the search list shows as "grün".
  // "KABEL rot" is in capitals, so matching "kabel" shows that patterns ignore case.
  const char* types[] = {"Kabel NYM gr\xFCn", "Dose",      "Kabel grau",
                         "Dose grau",         "KABEL rot", "Dose rot"};
  for (int i = 0; i < 6; ++i) {
    // QVERIFY inside this void helper only returns from the helper on failure; QtTest still
    // records the failure.
    QVERIFY(dn::test::add_article(
        stores, dn::test::make_article(std::to_string((i + 1) * 1000), types[i], "Text")));
  }
}

// The texts of the result list, top to bottom.
QStringList list_texts(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

}  // namespace

void SelectionSearchTest::selectionThatMatchesNothingKeepsTheArticle() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  MainWindow window(dir.start());
  test::show_active(window);
  // F4 steps forward one article, from 1000 to 2000.
  test::press(window, Qt::Key_F4);
  QCOMPARE(number_shown(window), QString("2000"));

  QString opened;
  QString message;
  // F2 blocks in the dialog's event loop, so the check and the typing must run from this callback
  // while the dialog is up.
  test::on_next_dialog([&](QWidget* d) {
    opened =
        d->windowTitle() + "|" + test::child<QLineEdit>(d, "articleNumberEdit")->text() + "|" +
        (d->focusWidget() == test::child<QLineEdit>(d, "articleNumberEdit") ? "focus" : "no focus");
    QTest::keyClicks(test::child<QLineEdit>(d, "supplierEdit"), "niemand");
    // The "not found" box comes up inside the click and blocks it, so its answer must be
    // registered before the click.
    test::expect_message(&message);
    test::child<QPushButton>(d, "selectButton")->click();
  });
  test::press(window, Qt::Key_F2);
  // The dialog opens with an empty number field and with the focus in it.
  QCOMPARE(opened, QString::fromUtf8("Artikel ausw\u00e4hlen||focus"));
  QCOMPARE(message, QString("Nicht gefunden!"));
  QCOMPARE(number_shown(window), QString("2000"));
  // The new criteria are in force: no article further on either side matches them.
  test::press(window, Qt::Key_F4);
  // Neither F4 nor F3 leaves 2000, because no other article matches supplier "niemand".
  test::press(window, Qt::Key_F3);
  QCOMPARE(number_shown(window), QString("2000"));

  // The pane's button opens the same dialog; it shows the criteria in force.
  QString supplier;
  test::on_next_dialog([&](QWidget* d) {
    supplier = test::child<QLineEdit>(d, "supplierEdit")->text();
    test::child<QPushButton>(d, "cancelButton")->click();
  });
  window.pane()->findChild<QPushButton*>("selectionButton")->click();
  QCOMPARE(supplier, QString("niemand"));
}

void SelectionSearchTest::selectionWithNegationStepsOnlyThroughItsArticles() {
  test::DataDir dir;
  dir.fill(fill_six);
  MainWindow window(dir.start());
  test::show_active(window);

  // Type "kabel": 1000, 3000 and 5000; the pane goes to the first of them.
  test::on_next_dialog([&](QWidget* d) {
    QTest::keyClicks(test::child<QLineEdit>(d, "typeEdit"), "kabel");
    // "#" negates a pattern; no article contains "xyz", so this field excludes nothing and only
    // the type "kabel" decides.
    QTest::keyClicks(test::child<QLineEdit>(d, "shortText1Edit"), "#xyz");
    // Enter in the dialog confirms the selection as the select button does.
    QTest::keyClick(d, Qt::Key_Return);
  });
  // Stepping to 2000 first means the selection has to move the pane back to 1000.
  test::press(window, Qt::Key_F4);
  test::press(window, Qt::Key_F2);
  QCOMPARE(number_shown(window), QString("1000"));
  test::on_next_dialog([&](QWidget* d) {
    test::child<QLineEdit>(d, "shortText1Edit")->clear();
    QTest::keyClicks(test::child<QLineEdit>(d, "shortText2Edit"), "");
    test::child<QLineEdit>(d, "typeEdit")->clear();
    // "#dose" keeps the three "Kabel" types, and "#3" then drops 3000. That leaves 1000 and 5000.
    QTest::keyClicks(test::child<QLineEdit>(d, "typeEdit"), "#dose");
    QTest::keyClicks(test::child<QLineEdit>(d, "articleNumberEdit"), "#3");
    test::child<QPushButton>(d, "selectButton")->click();
  });
  // This action opens the same selection dialog as F2. The pane is already on 1000, the first
  // match, so it stays there.
  window.action_for(2017)->trigger();
  QStringList seen{number_shown(window)};
  for (int i = 0; i < 3; ++i) {
    test::press(window, Qt::Key_F4);
    seen << number_shown(window);
  }
  // F4 stops at 5000, the last match, instead of wrapping. It skips 2000, 3000 and 4000.
  QCOMPARE(seen, (QStringList{"1000", "5000", "5000", "5000"}));
  test::press(window, Qt::Key_F3);
  // F3 goes straight back to 1000, skipping 3000 and the other excluded articles.
  QCOMPARE(number_shown(window), QString("1000"));

  // An umlaut typed into a pattern matches the stored Windows-1252 text.
  test::on_next_dialog([&](QWidget* d) {
    // The dialog opens with the criteria in force, not with empty fields.
    QCOMPARE(test::child<QLineEdit>(d, "typeEdit")->text(), QString("#dose"));
    QCOMPARE(test::child<QLineEdit>(d, "articleNumberEdit")->text(), QString("#3"));
    test::child<QLineEdit>(d, "articleNumberEdit")->clear();
    test::child<QLineEdit>(d, "typeEdit")->clear();
    // type_text rather than keyClicks enters the non-ASCII character into the field.
    test::type_text(test::child<QLineEdit>(d, "typeEdit"), QString::fromUtf8("gr\u00fcn"));
    test::child<QPushButton>(d, "selectButton")->click();
  });
  test::press(window, Qt::Key_F4);  // to 5000, so that the selection has to move back
  test::press(window, Qt::Key_F2);
  // "grün" matches only 1000, so the selection moves the pane back from 5000.
  QCOMPARE(number_shown(window), QString("1000"));

  // "&Abbruch" keeps the selection in force, whatever was typed.
  test::on_next_dialog([&](QWidget* d) {
    test::child<QLineEdit>(d, "typeEdit")->setText("Dose");
    test::child<QPushButton>(d, "cancelButton")->click();
  });
  test::press(window, Qt::Key_F2);
  test::press(window, Qt::Key_F4);
  // F4 stays on 1000: cancelling left the "grün" selection in force, and 1000 is its only article.
  QCOMPARE(number_shown(window), QString("1000"));

  // Every field empty: no selection, all six articles again.
  test::on_next_dialog([&](QWidget* d) {
    test::child<QLineEdit>(d, "typeEdit")->clear();
    test::child<QPushButton>(d, "selectButton")->click();
  });
  test::press(window, Qt::Key_F2);
  test::press(window, Qt::Key_F4);
  // F4 from 1000 reaching 2000 shows that nothing is excluded any more.
  QCOMPARE(number_shown(window), QString("2000"));
  // If no dialog opens, the comparison fails showing this text instead of an empty string.
  QString number_field = "not opened";
  test::on_next_dialog([&](QWidget* d) {
    number_field = test::child<QLineEdit>(d, "articleNumberEdit")->text();
    d->close();
  });
  test::press(window, Qt::Key_F2);
  // Accepting all-empty fields also clears the stored criteria, so the next dialog opens empty.
  QCOMPARE(number_field, QString(""));
}

void SelectionSearchTest::dialogsOpenWhereTheyWereClosed() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  {
    MainWindow window(dir.start());
    test::show_active(window);
    QPoint selection_at;
    test::on_next_dialog([&](QWidget* d) {
      selection_at = d->pos();
      d->move(33, 44);
      test::child<QPushButton>(d, "selectButton")->click();
    });
    test::press(window, Qt::Key_F2);
    QCOMPARE(selection_at, QPoint(0, 0));  // no place stored yet
    test::on_next_dialog([&](QWidget* d) {
      d->move(55, 66);
      // Escape closes the search dialog, and its moved position is still stored.
      QTest::keyClick(d, Qt::Key_Escape);
    });
    test::press(window, Qt::Key_F5);
    QVERIFY(window.close());
  }
  dir.stop();
  const QByteArray ini = dir.read("DATANORM.INI");
  // Position keys are written one per line with CRLF endings: QUERY* for the selection dialog,
  // SEARCH* for the search dialog. On failure the file is printed.
  QVERIFY2(ini.contains("QUERYX=33\r\nQUERYY=44\r\n"), ini.constData());
  QVERIFY2(ini.contains("SEARCHX=55\r\nSEARCHY=66\r\n"), ini.constData());

  // The next run opens them there.
  MainWindow window(dir.start());
  test::show_active(window);
  QPoint at;
  test::on_next_dialog([&](QWidget* d) {
    at = d->pos();
    d->close();
  });
  test::press(window, Qt::Key_F2);
  QCOMPARE(at, QPoint(33, 44));
  test::on_next_dialog([&](QWidget* d) {
    at = d->pos();
    d->close();
  });
  test::press(window, Qt::Key_F5);
  QCOMPARE(at, QPoint(55, 66));
}

void SelectionSearchTest::searchListsSortedAndMovesThePane() {
  test::DataDir dir;
  dir.fill(fill_six);
  MainWindow window(dir.start());
  test::show_active(window);
  // A selection in force before the search: every article without "grau".
  test::on_next_dialog([&](QWidget* d) {
    test::child<QLineEdit>(d, "typeEdit")->setText("#grau");
    test::child<QPushButton>(d, "selectButton")->click();
  });
  test::press(window, Qt::Key_F2);
  // "#grau" excludes 3000 and 4000; the pane moves to 1000, the first remaining article.
  QCOMPARE(number_shown(window), QString("1000"));

  QStringList entries;
  QString result;
  QStringList shown;
  bool list_focused = false;
  test::on_next_dialog([&](QWidget* d) {
    QCOMPARE(d->windowTitle(), QString("Artikel suchen"));
    // Waiting for activation makes the focus check below meaningful.
    QVERIFY(QTest::qWaitForWindowActive(d));
    auto* list = test::child<QListWidget>(d, "resultList");
    QTest::keyClicks(test::child<QLineEdit>(d, "articleNumberEdit"), "kabel");
    // Checking all fields makes "kabel", typed into the number field, match the type text too.
    test::child<QCheckBox>(d, "allFieldsCheck")->click();
    QTest::keyClick(test::child<QLineEdit>(d, "articleNumberEdit"), Qt::Key_Return);
    entries = list_texts(list);
    result = test::child<QLabel>(d, "resultLineLabel")->text();
    list_focused = d->focusWidget() == list;  // the focus once the dialog is active
    // The article found last is current; moving through the list moves the pane.
    shown << number_shown(window);
    QTest::keyClick(list, Qt::Key_Up);
    shown << number_shown(window);
    QTest::keyClick(list, Qt::Key_Up);
    shown << number_shown(window);
    // Item 1 is 3000, so a click in the list also moves the pane.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    shown << number_shown(window);
    // Enter in the list closes the dialog with that article current.
    QTest::keyClick(list, Qt::Key_Return);
  });
  test::press(window, Qt::Key_F5);
  // 3000 "Kabel grau" is listed although the selection excludes it. The search ignores the
  // selection in force, and lists its results in number order.
  QCOMPARE(entries, (QStringList{QString::fromUtf8("1000, Kabel NYM gr\u00fcn"), "3000, Kabel grau",
                                 "5000, KABEL rot"}));
  QCOMPARE(result, QString("3 Artikel gefunden"));
  QVERIFY(list_focused);
  // Current starts on the last entry, 5000. Up, Up gives 3000 then 1000, and the click goes back
  // to 3000.
  QCOMPARE(shown, (QStringList{"5000", "3000", "1000", "3000"}));
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  QCOMPARE(number_shown(window), QString("3000"));

  // F4 and F3 step through the selection in force before the search, from there.
  test::press(window, Qt::Key_F4);
  QCOMPARE(number_shown(window), QString("5000"));
  test::press(window, Qt::Key_F4);
  // The selection allows 1000, 2000, 5000 and 6000. From 3000, F4 twice gives 5000 then 6000; F3
  // twice gives 5000 then 2000.
  QCOMPARE(number_shown(window), QString("6000"));
  test::press(window, Qt::Key_F3);
  test::press(window, Qt::Key_F3);
  QCOMPARE(number_shown(window), QString("2000"));

  // A double click takes its article and closes the dialog; the term starts empty again.
  QString term = "not opened";
  int listed = 0;
  test::on_next_dialog([&](QWidget* d) {
    term = test::child<QLineEdit>(d, "articleNumberEdit")->text();
    // "000" occurs in all six numbers, so the list holds 1000 to 6000.
    QTest::keyClicks(test::child<QLineEdit>(d, "articleNumberEdit"), "000");
    test::child<QPushButton>(d, "searchButton")->click();
    auto* list = test::child<QListWidget>(d, "resultList");
    listed = list->count();
    QTest::qWait(0);  // the list lays its items out
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(3)).center());
    if (d->isVisible()) d->close();  // the check below reports it
  });
  window.pane()->findChild<QPushButton*>("searchButton")->click();
  QCOMPARE(term, QString(""));
  QCOMPARE(listed, 6);
  QVERIFY(QApplication::activeModalWidget() == nullptr);
  // The double-clicked 4000 is shown although the "#grau" selection excludes it.
  QCOMPARE(number_shown(window), QString("4000"));
}

void SelectionSearchTest::searchOptionsAreCoupled() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  MainWindow window(dir.start());
  test::show_active(window);
  QStringList states;
  test::on_next_dialog([&](QWidget* d) {
    auto* all = test::child<QCheckBox>(d, "allFieldsCheck");
    auto* groups = test::child<QCheckBox>(d, "groupsCheck");
    auto* texts = test::child<QCheckBox>(d, "longTextsCheck");
    auto state = [&] {
      return QString("%1%2%3")
          .arg(all->isChecked())
          .arg(groups->isChecked())
          .arg(texts->isChecked());
    };
    // Each state is all fields, groups and long texts as 0 or 1.
    states << state();
    // The trace shows the coupling. Checking long texts also checks all fields (000 to 101).
    // Unchecking all fields also clears long texts (to 000). Groups is independent of both (010,
    // 110). After that, long texts toggles on its own (111, 110, 111).
    for (QCheckBox* box : {texts, all, groups, all, texts, texts, texts}) {
      box->click();
      states << state();
    }
    // The long text is searched: "au\u00dfen" is in the own long text of 1000 only.
    test::type_text(test::child<QLineEdit>(d, "articleNumberEdit"),
                    QString::fromUtf8("au\u00dfen"));
    test::child<QPushButton>(d, "searchButton")->click();
    // With long texts checked, the term is also searched in the long text; exactly one article is
    // found.
    states << test::child<QLabel>(d, "resultLineLabel")->text();
    test::child<QPushButton>(d, "cancelButton")->click();
  });
  test::press(window, Qt::Key_F5);
  QCOMPARE(states, (QStringList{"000", "101", "000", "010", "110", "111", "110", "111",
                                "1 Artikel gefunden"}));
}

void SelectionSearchTest::searchWithoutResultSaysSo() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  MainWindow window(dir.start());
  test::show_active(window);
  // The pane is moved to 2000 so that the check at the end shows a failed search leaves it where
  // it was.
  test::press(window, Qt::Key_F4);
  QString message;
  QWidget* message_parent = nullptr;
  QString result;
  test::on_next_dialog([&](QWidget* d) {
    // An empty term does nothing.
    test::child<QPushButton>(d, "searchButton")->click();
    QCOMPARE(test::child<QLabel>(d, "resultLineLabel")->text(), QString());
    QTest::keyClicks(test::child<QLineEdit>(d, "articleNumberEdit"), "4711");
    // The box appears inside the search click and blocks it, so its handler is registered first.
    test::on_next_message_box([&](QMessageBox* box) {
      message = box->text();
      message_parent = box->parentWidget();
      box->accept();
    });
    test::child<QPushButton>(d, "searchButton")->click();
    result = test::child<QLabel>(d, "resultLineLabel")->text();
    QCOMPARE(message_parent, d);  // owned by the search dialog
    test::child<QPushButton>(d, "cancelButton")->click();
  });
  test::press(window, Qt::Key_F5);
  QCOMPARE(message, QString("Artikel nicht gefunden!"));
  QCOMPARE(result, QString("0 Artikel gefunden"));
  // A search that finds nothing leaves the pane on 2000.
  QCOMPARE(number_shown(window), QString("2000"));
}

void SelectionSearchTest::searchStopsAtFiveHundred() {
  test::DataDir dir;
  dir.fill([](StoreSet& stores) {
    // This creates 501 numbers, A10000 to A10500; all contain "A1", and the term "a1" matches them
    // regardless of case.
    for (int i = 0; i < 501; ++i) {
      QVERIFY(dn::test::add_article(
          stores, dn::test::make_article("A" + std::to_string(10000 + i), "Typ")));
    }
  });
  MainWindow window(dir.start());
  test::show_active(window);
  int count = 0;
  QString result;
  QString current;
  test::on_next_dialog([&](QWidget* d) {
    QTest::keyClicks(test::child<QLineEdit>(d, "articleNumberEdit"), "a1");
    test::child<QPushButton>(d, "searchButton")->click();
    auto* list = test::child<QListWidget>(d, "resultList");
    count = list->count();
    current = list->currentItem()->text();
    result = test::child<QLabel>(d, "resultLineLabel")->text();
    d->close();
  });
  test::press(window, Qt::Key_F5);
  // The list stops at 500 entries, A10000 to A10499. The label then warns that more articles
  // exist.
  QCOMPARE(count, 500);
  QCOMPARE(result, QString("ACHTUNG! Noch weitere Artikel vorhanden"));
  QCOMPARE(current, QString("A10499, Typ"));
  QCOMPARE(number_shown(window), QString("A10499"));
}

void SelectionSearchTest::escapeEndsTheScanWithWhatWasFound() {
  test::DataDir dir;
  dir.fill([](StoreSet& stores) {
    // All 400 numbers, 5000 to 5399, contain "5", so a scan that is not stopped would list every
    // one.
    for (int i = 0; i < 400; ++i) {
      QVERIFY(
          dn::test::add_article(stores, dn::test::make_article(std::to_string(5000 + i), "Kabel")));
    }
  });
  MainWindow window(dir.start());
  test::show_active(window);
  int progress_seen = 0;
  int listed = 0;
  QString result;
  QString current;
  test::on_next_dialog([&](QWidget* d) {
    test::type_text(test::child<QLineEdit>(d, "articleNumberEdit"), "5");
    // "PRINTDLG" shows the scan; ESC on it, while it runs, ends the scan.
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      auto* progress = d->findChild<PrintDialog*>();
      if (progress == nullptr || !progress->isVisible()) return;
      // ESC is posted on the third turn with the progress dialog visible, after the scan has
      // begun. The exact count found therefore varies, which is why the checks below use ranges
      // and listed.
      if (++progress_seen == 3) {
        QCoreApplication::postEvent(
            progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      }
    });
    watcher.start();
    test::child<QPushButton>(d, "searchButton")->click();
    watcher.stop();
    auto* list = test::child<QListWidget>(d, "resultList");
    listed = list->count();
    // This guards against an empty list, so that a count failure is reported below instead of a
    // crash here.
    current = list->currentItem() ? list->currentItem()->text() : QString();
    result = test::child<QLabel>(d, "resultLineLabel")->text();
    d->close();
  });
  test::press(window, Qt::Key_F5);
  QVERIFY2(progress_seen >= 3, qPrintable(QString::number(progress_seen)));
  // Stopping early keeps the articles found so far; the count is reported if the range check
  // fails.
  QVERIFY2(listed > 0 && listed < 400, qPrintable(QString::number(listed)));
  QCOMPARE(result, QString("%1 Artikel gefunden").arg(listed));
  // The last article found is current, in the list and in the pane.
  QCOMPARE(current, QString("%1, Kabel").arg(5000 + listed - 1));
  QCOMPARE(number_shown(window), QString::number(5000 + listed - 1));
  // After the interrupted scan the host is no longer busy.
  QVERIFY(!window.host().busy());
}

void SelectionSearchTest::emptyStoreOpensNoDialog() {
  test::DataDir dir;
  // The data directory is never filled, so the store is empty.
  MainWindow window(dir.start());
  test::show_active(window);
  // F2, F5, F7 and Del find nothing to work on; a dialog would block here.
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F7, Qt::Key_Delete, Qt::Key_Return}) {
    test::press(window, key);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
  }
  // With no article, the number field stays empty.
  QCOMPARE(number_shown(window), QString());
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::SelectionSearchTest)
#include "selection_search_test.moc"
