/*
 * Tests QtHost, the bridge from the program's host calls to Qt. It checks three things: message
 * boxes built from caption, text and icon; yes/no questions with German button texts and the
 * chosen default; and progress forwarded only to the view that is currently set. The host calls
 * block in a modal box, so each test registers its answer with test::on_next_dialog before making
 * the call.
 */
#include "gui/qt_host.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

#include "gui/gui_fixture.h"
#include "gui/interactive_start.h"

namespace dn::gui {

class QtHostTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void messagesCarryCaptionTextAndIcon();
  void questionsHaveGermanButtonsAndTheAskedDefault_data();
  void questionsHaveGermanButtonsAndTheAskedDefault();
  void progressGoesToTheViewOfTheRunningOperation();

 private:
  QTranslator german_;
};

void QtHostTest::initTestCase() {
  // Without the translation the buttons would read "Yes"/"No" and the question test would fail.
  // The failure message names the package that ships Qt's German texts.
  QVERIFY2(install_german_texts(german_), "Qt's German translation (qt6-translations-l10n)");
}

void QtHostTest::messagesCarryCaptionTextAndIcon() {
  QtHost host(nullptr);
  QString seen;
  test::on_next_dialog([&](QWidget* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    // The icon is compared as its enum number, so Icon::warning must map to QMessageBox::Warning.
    seen = box->windowTitle() + "|" + box->text() + "|" + QString::number(box->icon()) + "|" +
           box->buttons().first()->text();
    box->accept();
  });
  host.show_message("DATANORM Tessaro", "Artikel nicht gefunden!", Icon::warning);
  QCOMPARE(
      seen,
      QString("DATANORM Tessaro|Artikel nicht gefunden!|%1|OK").arg(int(QMessageBox::Warning)));
}

// Enter presses the default button, so the first two rows show which button ask_yes_no made the
// default. The third row shows that clicking No returns false whatever the default is.
void QtHostTest::questionsHaveGermanButtonsAndTheAskedDefault_data() {
  QTest::addColumn<bool>("default_no");
  QTest::addColumn<bool>("press_enter");  // else the No button is clicked
  QTest::addColumn<bool>("answer");
  QTest::newRow("Enter on default Yes") << false << true << true;
  QTest::newRow("Enter on default No") << true << true << false;
  QTest::newRow("No clicked") << false << false << false;
}

void QtHostTest::questionsHaveGermanButtonsAndTheAskedDefault() {
  QFETCH(bool, default_no);
  QFETCH(bool, press_enter);
  QFETCH(bool, answer);
  QtHost host(nullptr);
  QStringList buttons;
  test::on_next_dialog([&](QWidget* d) {
    auto* box = qobject_cast<QMessageBox*>(d);
    // The '&' mnemonic markers are stripped, so "&Ja" compares as "Ja".
    for (QAbstractButton* b : box->buttons()) buttons << b->text().remove('&');
    if (press_enter) {
      QTest::keyClick(box, Qt::Key_Return);
    } else {
      box->button(QMessageBox::No)->click();
    }
  });
  const bool said_yes = host.ask_yes_no("DATANORM Tessaro", "Artikel wirklich l\u00f6schen?",
                                        Icon::question, default_no);
  // Sorting keeps the check independent of the order in which the box lays out its buttons.
  buttons.sort();
  QCOMPARE(buttons, (QStringList{"Ja", "Nein"}));
  QCOMPARE(said_yes, answer);
}

namespace {

// Records every call made by the host. show_percent returns true once the percent equals
// escape_at, which is how the view reports ESC.
class RecordingView final : public ProgressView {
 public:
  bool show_percent(int percent) override {
    percents.push_back(percent);
    return percent == escape_at;
  }
  void show_counter(Counter, long value) override { counters.push_back(value); }
  void show_file_name(const std::string& path) override { names.push_back(path); }
  std::vector<int> percents;
  std::vector<long> counters;
  std::vector<std::string> names;
  int escape_at = -1;
};

}  // namespace

void QtHostTest::progressGoesToTheViewOfTheRunningOperation() {
  QtHost host(nullptr);
  QVERIFY(host.interactive());
  QVERIFY(!host.progress_poll(5));  // no view: nothing drawn, nobody to press ESC
  RecordingView view;
  view.escape_at = 40;
  host.set_progress_view(&view);
  QVERIFY(!host.progress_poll(20));
  QVERIFY(!host.progress_poll(20));  // unchanged: not drawn again
  // 40 equals escape_at, so the view reports ESC and the poll returns true.
  QVERIFY(host.progress_poll(40));
  host.show_counter(Counter::articles, 7);
  host.show_file_name("DATANORM.001");
  host.set_progress_view(nullptr);
  // The view is detached, so this 8 is not recorded: counters holds only the 7.
  host.show_counter(Counter::articles, 8);
  QCOMPARE(view.percents, (std::vector<int>{20, 40}));
  QCOMPARE(view.counters, std::vector<long>{7});
  QCOMPARE(view.names, std::vector<std::string>{"DATANORM.001"});
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::QtHostTest)
#include "qt_host_test.moc"
