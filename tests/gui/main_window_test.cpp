/*
 * Qt Test cases for the main window, each on its own temporary data directory from DataDir, filled
 * through the stores before start() opens the session the window runs on. The cases check the
 * window's place and currency as read from and written back to DATANORM.INI, the menu bar against
 * the generic menu table, the minimum size, stepping and copying from any focused control, an
 * empty store, and an index entry that leads past the data file. Keys are only sent after the
 * window is shown and active. The data-driven cases pair a _data slot that adds rows with a test
 * slot that reads them through QFETCH.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "gui/article_pane.h"
#include "gui/gui_fixture.h"
#include "shell/menu_table.h"

namespace dn::gui {

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWhereStoredAndStoresTheEndOnClose_data();
  void opensWhereStoredAndStoresTheEndOnClose();
  void menuHoldsTheTableInOrder();
  void neverSmallerThanTheMinimum();
  void keysStepWhereverTheFocusIs_data();
  void keysStepWhereverTheFocusIs();
  void copyPutsTheArticleOnTheClipboardFromAnyControl_data();
  void copyPutsTheArticleOnTheClipboardFromAnyControl();
  void emptyStoreShowsZerosAndEveryCommandBehaves();
  void unreadableArticlesArePassedOverAndReported();
};

namespace {

// The pane's article number field, found by object name; it stays empty while the store holds no
// article.
QString number_shown(MainWindow& window) {
  return window.pane()->findChild<QLineEdit*>("articleNumberEdit")->text();
}

// The window shown and active, so that keys reach it as they reach a user's window.
void show_active(MainWindow& window) {
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

}  // namespace

void MainWindowTest::opensWhereStoredAndStoresTheEndOnClose_data() {
  QTest::addColumn<QByteArray>("ini");     // DATANORM.INI before the start; empty: none
  QTest::addColumn<QRect>("opened");       // outer rectangle after the start
  QTest::addColumn<QByteArray>("closed");  // DATANORM.INI after the window moved and closed

  // Without an INI the window opens at (0, 0) in 410x450, and the close writes the WINDOWS section
  // first, then PARAM with both currency keys at 0.
  QTest::newRow("first start") << QByteArray() << QRect(0, 0, 410, 450)
                               << QByteArray(
                                      "[WINDOWS]\r\nMAINX=5\r\nMAINY=7\r\nMAINDX=410\r\n"
                                      "MAINDY=450\r\n\r\n[PARAM]\r\nWAEHRUNG=0\r\n"
                                      "EURO=0\r\n");
  // An existing file keeps its section order and its CU line; only MAINX and MAINY change, 30 to
  // 35 and 40 to 47, by the move the test makes.
  QTest::newRow("stored place and currency")
      << QByteArray(
             "[PARAM]\r\nCU=  0.01\r\nWAEHRUNG=2\r\nEURO=1\r\n\r\n"
             "[WINDOWS]\r\nMAINX=30\r\nMAINY=40\r\nMAINDX=420\r\nMAINDY=600\r\n")
      << QRect(30, 40, 420, 600)
      << QByteArray(
             "[PARAM]\r\nCU=  0.01\r\nWAEHRUNG=2\r\nEURO=1\r\n\r\n"
             "[WINDOWS]\r\nMAINX=35\r\nMAINY=47\r\nMAINDX=420\r\nMAINDY=600\r\n");

  // A place on a screen that is gone: the window comes onto the primary screen, as near to
  // the stored place as it fits.
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  // The bottom-right corner of the primary screen's free area: on 0,0,1920x1080 this is (1510,
  // 630), and after the move the file holds 1515 and 637.
  const QRect moved(primary.x() + primary.width() - 410, primary.y() + primary.height() - 450, 410,
                    450);
  QTest::newRow("off every screen")
      << QByteArray("[WINDOWS]\r\nMAINX=5000\r\nMAINY=5000\r\n") << moved
      << QByteArray("[WINDOWS]\r\nMAINX=" + QByteArray::number(moved.x() + 5) +
                    "\r\nMAINY=" + QByteArray::number(moved.y() + 7) +
                    "\r\nMAINDX=410\r\nMAINDY=450\r\n\r\n[PARAM]\r\nWAEHRUNG=0\r\nEURO=0\r\n");
}

// The INI is read only after the first window is destroyed and the session ended, so anything
// either of them writes is in the compared bytes.
void MainWindowTest::opensWhereStoredAndStoresTheEndOnClose() {
  QFETCH(QByteArray, ini);
  QFETCH(QRect, opened);
  QFETCH(QByteArray, closed);

  test::DataDir dir;
  if (!ini.isEmpty()) dir.write("DATANORM.INI", ini);
  {
    Session& session = dir.start();
    MainWindow window(session);
    window.place(session.config().load_main_window());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("DATANORM Tessaro"));
    // QTRY because the frame geometry only settles once the window manager has placed and
    // decorated the window.
    QTRY_COMPARE(window.frameGeometry(), opened);

    // Moving by (5, 7) makes the stored place differ from the opened one, so a file that was not
    // rewritten fails the comparison.
    window.move(window.frameGeometry().topLeft() + QPoint(5, 7));
    QVERIFY(window.close());
  }
  dir.stop();
  QCOMPARE(dir.read("DATANORM.INI"), closed);

  // The next start opens the window where it was closed.
  Session& session = dir.start();
  MainWindow again(session);
  again.place(session.config().load_main_window());
  again.show();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  // The restart must reopen the window exactly where the first one was closed.
  QTRY_COMPARE(again.frameGeometry(), opened.translated(5, 7));
}

// Walks generic_menu() in order with `next` as the index into the bar's actions, so a missing,
// extra or reordered menu or item fails the comparison.
void MainWindowTest::menuHoldsTheTableInOrder() {
  test::DataDir dir;
  MainWindow window(dir.start());
  show_active(window);

  const QList<QAction*> bar_items = window.menuBar()->actions();
  qsizetype next = 0;
  for (const MenuPopup& popup : generic_menu()) {
    // The help menu follows a separator, which puts it at the right end of the bar.
    if (popup.at_right_end) {
      QVERIFY(bar_items.at(next++)->isSeparator());
    }
    QAction* menu_action = bar_items.at(next++);
    QCOMPARE(menu_action->text(), QString::fromUtf8(popup.title));
    const QList<QAction*> items = menu_action->menu()->actions();
    QCOMPARE(items.size(), static_cast<qsizetype>(popup.items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      const MenuItem& expected = popup.items[static_cast<std::size_t>(i)];
      QCOMPARE(items[i]->isSeparator(), expected.is_separator());
      if (!expected.is_separator()) QCOMPARE(items[i]->text(), QString::fromUtf8(expected.text));
    }
  }
  // Every bar entry was matched by the table; no extra entry follows.
  QCOMPARE(next, bar_items.size());

  // The menu items spelled out once, as the user reads them.
  QCOMPARE(window.action_for(2068)->text(), QString("&Kopieren\tStrg+Einfg"));
  QCOMPARE(window.action_for(2077)->text(), QString::fromUtf8("&W\u00e4hrung..."));
  QCOMPARE(window.action_for(100)->text(), QString::fromUtf8("\u00dcber &Varnel"));
  QCOMPARE(
      window.action_for(2068)->shortcuts(),
      (QList<QKeySequence>{QKeySequence("Ctrl+C"), QKeySequence("F6"), QKeySequence("Ctrl+Ins")}));
  QCOMPARE(window.action_for(2066)->shortcuts(), QList<QKeySequence>{QKeySequence("F1")});

  // "&Hilfe" ends at the right edge of the bar; "&Einstellungen" is far from it.
  QMenuBar* bar = window.menuBar();
  // The help entry ends within 10 pixels of the bar's right edge, and more than 50 pixels lie
  // between it and the third bar entry, which only the separator accounts for.
  const QRect help = bar->actionGeometry(bar_items.last());
  const QRect settings = bar->actionGeometry(bar_items.at(2));
  QVERIFY2(bar->width() - help.right() < 10, qPrintable(QString::number(help.right())));
  QVERIFY(help.left() - settings.right() > 50);
}

void MainWindowTest::neverSmallerThanTheMinimum() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  MainWindow window(dir.start());
  // Placed at exactly 410x450; the request to shrink to 200x100 must leave the outer size there.
  window.place({0, 0, 410, 450});
  show_active(window);
  window.resize(200, 100);
  QTRY_COMPARE(window.frameGeometry().size(), QSize(410, 450));
  // At the smallest size every control keeps the room it needs.
  QVERIFY(window.pane()->minimumSizeHint().width() <= window.pane()->width());
  QVERIFY(window.pane()->minimumSizeHint().height() <= window.pane()->height());
  auto* type = window.pane()->findChild<QLineEdit*>("typeEdit");
  // Room for 40 of the wide glyph W in the type field.
  QVERIFY(type->width() >= type->fontMetrics().horizontalAdvance(QString(40, 'W')));
}

void MainWindowTest::keysStepWhereverTheFocusIs_data() {
  QTest::addColumn<QString>("focus");
  QTest::newRow("long-text box") << "longTextEdit";
  QTest::newRow("field") << "typeEdit";
  QTest::newRow("button") << "copyButton";
}

// With articles 1000, 2000 and 3000: F4 and keypad + step forward, F3 and keypad - step back, both
// stop at the ends, and focus stays on the chosen control after every key.
void MainWindowTest::keysStepWhereverTheFocusIs() {
  QFETCH(QString, focus);
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  MainWindow window(dir.start());
  show_active(window);
  QWidget* target = window.pane()->findChild<QWidget*>(focus);
  target->setFocus();
  QTRY_VERIFY(target->hasFocus());

  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* shown;
  };
  const Step steps[] = {
      {Qt::Key_F4, Qt::NoModifier, "2000"},
      {Qt::Key_Plus, Qt::KeypadModifier, "3000"},
      {Qt::Key_F4, Qt::NoModifier, "3000"},  // the last article: nothing changes
      {Qt::Key_Plus, Qt::KeypadModifier, "3000"},
      {Qt::Key_F3, Qt::NoModifier, "2000"},
      {Qt::Key_Minus, Qt::KeypadModifier, "1000"},
      {Qt::Key_F3, Qt::NoModifier, "1000"},    // the first: nothing changes
      {Qt::Key_Plus, Qt::NoModifier, "1000"},  // "+" of the main keys is no step
  };
  for (const Step& s : steps) {
    QTest::keyClick(target, s.key, s.modifiers);
    QCOMPARE(number_shown(window), QString(s.shown));
    QVERIFY(target->hasFocus());
  }
  // The short text with its umlaut, as stored in Windows-1252.
  QCOMPARE(window.pane()->findChild<QLineEdit*>("typeEdit")->text(),
           QString::fromUtf8("NYM-J 3x1,5 gr\u00fcn"));
  // The buttons step as well.
  window.pane()->findChild<QPushButton*>("nextButton")->click();
  QCOMPARE(number_shown(window), QString("2000"));
  window.pane()->findChild<QPushButton*>("previousButton")->click();
  QCOMPARE(number_shown(window), QString("1000"));
}

// Five focus targets times three keys give fifteen rows; the empty name becomes the row label
// "window".
void MainWindowTest::copyPutsTheArticleOnTheClipboardFromAnyControl_data() {
  QTest::addColumn<QString>("focus");  // object name; empty: the window itself
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  const char* focuses[] = {"longTextEdit", "typeEdit", "articleNumberEdit", "nextButton", ""};
  for (const char* focus : focuses) {
    const QByteArray f = focus[0] ? QByteArray(focus) : QByteArray("window");
    QTest::newRow(f + " F6") << focus << int(Qt::Key_F6) << int(Qt::NoModifier);
    QTest::newRow(f + " Ctrl+C") << focus << int(Qt::Key_C) << int(Qt::ControlModifier);
    QTest::newRow(f + " Ctrl+Ins") << focus << int(Qt::Key_Insert) << int(Qt::ControlModifier);
  }
}

// The INI sets WAEHRUNG=1, so prices appear with DM: 12345 becomes 123.45 and 9876 becomes 98.76.
// The stored long text's leading } and trailing ~ do not appear on the clipboard.
void MainWindowTest::copyPutsTheArticleOnTheClipboardFromAnyControl() {
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  dir.write("DATANORM.INI", "[PARAM]\r\nWAEHRUNG=1\r\n");
  MainWindow window(dir.start());
  show_active(window);
  QWidget* target =
      focus.isEmpty() ? static_cast<QWidget*>(&window) : window.pane()->findChild<QWidget*>(focus);
  target->setFocus();
  // When the window itself is the target, whichever child takes the focus is accepted.
  QTRY_VERIFY(QApplication::focusWidget() == target || focus.isEmpty());
  // A selection in the focused text box must not be what is copied.
  if (auto* box = qobject_cast<QPlainTextEdit*>(target)) box->selectAll();
  if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();

  QGuiApplication::clipboard()->setText("vorher");
  // The key goes to the widget that really holds the focus, falling back to the target when none
  // has it.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key(key),
                  Qt::KeyboardModifiers(modifiers));
  const QString expected = QString::fromUtf8(
      "Art.Nr.: 1000\r\n"
      "   Type: NYM-J 3x1,5 gr\u00fcn\r\n"
      "Mantelleitung Stra\u00dfe 100 m\r\n"
      "    EAN: 2000000000008\r\n"
      "Brutto 123.45 DM\r\n"
      " Netto 98.76 DM\r\n"
      "F\u00fcr au\u00dfen");
  QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

// With no article the prices show a dash, the price unit 0 and the long text a single space; the
// steps keep the number empty.
void MainWindowTest::emptyStoreShowsZerosAndEveryCommandBehaves() {
  test::DataDir dir;
  MainWindow window(dir.start());
  show_active(window);
  ArticlePane* pane = window.pane();
  QCOMPARE(number_shown(window), QString());
  QCOMPARE(pane->findChild<QLineEdit*>("grossPriceEdit")->text(), QString("-"));
  QCOMPARE(pane->findChild<QLineEdit*>("netPriceEdit")->text(), QString("-"));
  QCOMPARE(pane->findChild<QLineEdit*>("priceUnitEdit")->text(), QString("0"));
  QCOMPARE(pane->findChild<QPlainTextEdit*>("longTextEdit")->toPlainText(), QString(" "));

  for (Qt::Key k : {Qt::Key_F3, Qt::Key_F4}) QTest::keyClick(&window, k);
  QCOMPARE(number_shown(window), QString());
  // The copied text keeps the labels but has no price lines, since there are no prices.
  QTest::keyClick(&window, Qt::Key_F6);
  QCOMPARE(QGuiApplication::clipboard()->text(),
           QString("Art.Nr.: \r\n   Type: \r\n \r\n    EAN: \r\n "));
}

void MainWindowTest::unreadableArticlesArePassedOverAndReported() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  // The second entry of ARTIKEL.IDX (4-byte header, 20-byte entries, the record's offset in
  // the last 4 bytes) points far behind the end of ARTIKEL.DAT.
  QByteArray index = dir.read("ARTIKEL.IDX");
  // 302 * 50 = 15100 bytes, far past a data file of three records; it is written in the host's
  // byte order over bytes 40 to 43 of the index.
  const qint32 past_end = 302 * 50;
  index.replace(4 + 20 + 16, 4, QByteArray(reinterpret_cast<const char*>(&past_end), 4));
  dir.write("ARTIKEL.IDX", index);

  MainWindow window(dir.start());
  show_active(window);
  QString said;
  // Set up before the key press, because the message box runs its own modal loop inside the key
  // handling and the zero-delay timer fires there.
  test::on_next_dialog([&](QWidget* d) {
    said = qobject_cast<QMessageBox*>(d)->text();
    qobject_cast<QMessageBox*>(d)->accept();
  });
  // From 1000, F4 passes over the unreadable 2000 and lands on 3000, reporting one unreadable
  // article.
  QTest::keyClick(&window, Qt::Key_F4);
  QCOMPARE(number_shown(window), QString("3000"));
  QVERIFY2(said.startsWith("1 Artikel"), qPrintable(said));
}

}  // namespace dn::gui

// QTEST_MAIN builds the application and runs each private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(dn::gui::MainWindowTest)
#include "main_window_test.moc"
