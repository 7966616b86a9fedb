// The progress display and the main window's commands on the data as a whole: export,
// delete all data, the maintenance commands and the index listing, driven through the
// window on a temporary data directory.
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "browse/export.h"
#include "gui/article_pane.h"
#include "gui/gui_fixture.h"
#include "gui/main_window.h"
#include "gui/modal_answers.h"
#include "gui/print_dialog.h"
#include "gui/progress_bar.h"
#include "shell/commands.h"
#include "stores/article_store.h"
#include "support/recording_host.h"

namespace dn::gui {

namespace {

// Message boxes answered, and `on_print_dialog` run at each progress step of a visible
// "PRINTDLG".
class BoxAnswers : public test::ModalAnswers {
 public:
  // The ModalAnswers each_turn hook scans all top-level widgets, so a visible PrintDialog is found
  // however it was created. No scan is made while no callback is set.
  BoxAnswers() {
    each_turn = [this](QWidget*) {
      if (!on_print_dialog) return;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<PrintDialog*>(w); p != nullptr && p->isVisible()) {
          on_print_dialog(p);
        }
      }
    };
  }
  std::function<void(PrintDialog*)> on_print_dialog;
};

// Adds 400 articles numbered 5000 to 5399, giving odd i the type Kabel and even i the type Dose. A
// failed QVERIFY here returns from this helper only, and the test is still recorded as failed.
void fill_many(StoreSet& stores) {
  for (int i = 0; i < 400; ++i) {
    QVERIFY(dn::test::add_article(
        stores, dn::test::make_article(std::to_string(5000 + i), i % 2 ? "Kabel" : "Dose")));
  }
}

// The eight store files, data and index, compared byte for byte before and after deleting all
// data.
constexpr const char* kStoreFiles[] = {"ARTIKEL.DAT", "ARTIKEL.IDX", "TEXT.DAT",   "TEXT.IDX",
                                       "WARENGR.DAT", "WARENGR.IDX", "RABATT.DAT", "RABATT.IDX"};

}  // namespace

class DataCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void barDrawsTheShareDone_data();
  void barDrawsTheShareDone();
  void aRepeatedPercentageLooksAtNoKey();
  void exportWritesTheCoreFileAndTheEscButtonCancels();
  void exportToAPlaceThatCannotBeWrittenSaysSoAndLeavesNothing();
  void exportTellsOnceOfArticlesItCouldNotRead();
  void deleteAllDataAsksFirst();
  void maintenanceCommandsAskShowProgressAndReport();
};

void DataCommandsTest::barDrawsTheShareDone_data() {
  QTest::addColumn<int>("percent");
  // Columns 1 up to purple_to - 1 must be purple. Column purple_to itself is left unchecked when
  // the rest is white.
  QTest::addColumn<int>("purple_to");  // first column not purple inside the frame
  QTest::addColumn<bool>("white_rest");
  // For 0, no column is purple and columns 2 onwards are white. For 100, 100 * 129 / 100 = 129, so
  // every checked column must be purple and white_rest is false.
  QTest::newRow("0") << 0 << 1 << true;
  QTest::newRow("50") << 50 << 64 << true;  // b = 50 * 129 / 100 = 64
  QTest::newRow("100") << 100 << 129 << false;
}

void DataCommandsTest::barDrawsTheShareDone() {
  QFETCH(int, percent);
  QFETCH(int, purple_to);
  QFETCH(bool, white_rest);
  ProgressBar bar;
  bar.setFixedSize(130, 20);
  // Setting a different value first makes the call with percent a change, whatever percent is.
  bar.set_percent(percent == 0 ? 1 : 0);
  bar.set_percent(percent);
  const QImage image = bar.grab().toImage();
  const QColor purple(127, 0, 127);
  // Below the text (which sits at the top), along one row.
  const int y = 18;
  // Columns 1 to 128 lie inside the frame. Columns 0 and 129 are checked separately below.
  for (int x = 1; x < 129; ++x) {
    const QColor c = image.pixelColor(x, y);
    if (x < purple_to) {
      QCOMPARE(c, purple);
    } else if (x > purple_to || !white_rest) {
      QCOMPARE(c, white_rest ? QColor(Qt::white) : purple);
    }
  }
  // The frame at both ends.
  QVERIFY(image.pixelColor(0, y) != purple && image.pixelColor(0, y) != QColor(Qt::white));
  QVERIFY(image.pixelColor(129, y) != purple && image.pixelColor(129, y) != QColor(Qt::white));
}

void DataCommandsTest::aRepeatedPercentageLooksAtNoKey() {
  QWidget owner;
  owner.show();
  QtHost host(&owner);
  PrintDialogScope progress(host, &owner);
  // While the scope lives the host reports busy, and the first poll, with no key waiting, reports
  // no cancel.
  QVERIFY(host.busy());
  QVERIFY(!host.progress_poll(10));
  QVERIFY(progress.dialog().isVisible());
  QCOMPARE(progress.dialog().windowTitle(), QString("Datanorm Tessaro Varnel"));
  // An ESC that waits is not looked at while the percentage stays ...
  QCoreApplication::postEvent(&progress.dialog(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QVERIFY(!host.progress_poll(10));
  // ... and seen at the next one that changes.
  QVERIFY(host.progress_poll(11));
  QCOMPARE(progress.dialog().bar()->percent(), 11);
  // Another key is taken away and lost.
  QCoreApplication::postEvent(&progress.dialog(),
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
  // After the A key, neither this step nor the next one reports a cancel.
  QVERIFY(!host.progress_poll(12));
  QVERIFY(!host.progress_poll(13));
}

void DataCommandsTest::exportWritesTheCoreFileAndTheEscButtonCancels() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  Session& session = dir.start();
  MainWindow window(session);
  window.show();
  QStringList asked;
  // The chooser records each request field as a string and returns a file in the data directory
  // instead of asking the user.
  window.set_file_chooser([&](QWidget*, const FileRequest& r) {
    asked << r.title << r.filters << r.default_suffix << (r.save ? "save" : "open");
    return dir.file("AUSWAHL.TXT");
  });
  window.run_command(command::export_selection);
  QCOMPARE(asked, (QStringList{"Auswahl als TAB-getrennte Zeilen speichern", "Tabelle (*.TXT)",
                               "TXT", "save"}));
  // The same bytes as the core's export of the selection.
  dn::test::RecordingHost host;
  // The core export writes the same selection, with the window's criteria and prices, into
  // KERN.TXT. A RecordingHost takes the place of the window.
  QVERIFY(export_selection(session.stores(), window.pane()->browser().selection_criteria,
                           session.prices, dir.file("KERN.TXT").toStdString(), host)
              .failure.ok());
  // More than 100 bytes shows that articles were written, not just an empty file.
  QVERIFY(dir.read("AUSWAHL.TXT").size() > 100);
  QCOMPARE(dir.read("AUSWAHL.TXT"), dir.read("KERN.TXT"));

  // A click on "ESC" of "PRINTDLG" stops a longer export.
  dir.stop();
  test::DataDir big;
  big.fill(fill_many);
  Session& again = big.start();
  MainWindow second(again);
  second.show();
  second.set_file_chooser([&](QWidget*, const FileRequest&) { return big.file("E.TXT"); });
  BoxAnswers answers;
  int steps = 0;
  answers.on_print_dialog = [&](PrintDialog* p) {
    // The ESC button is clicked on the third progress step, so the export stops part way.
    if (++steps == 3) QTest::mouseClick(p->findChild<QPushButton*>("escButton"), Qt::LeftButton);
  };
  second.run_command(command::export_selection);
  const int lines = big.read("E.TXT").count('\n');
  // A full export is the header plus 400 article lines, 401 in all. Between 2 and 400 lines shows
  // that some articles were written and the rest cancelled.
  QVERIFY2(lines > 1 && lines < 401, qPrintable(QString::number(lines)));
  // After the cancel the host is no longer busy.
  QVERIFY(!second.host().busy());
}

void DataCommandsTest::exportToAPlaceThatCannotBeWrittenSaysSoAndLeavesNothing() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  MainWindow window(dir.start());
  window.show();
  window.set_file_chooser(
      [&](QWidget*, const FileRequest&) { return dir.file("fehlt/AUSWAHL.TXT"); });
  BoxAnswers answers;
  window.run_command(command::export_selection);
  QCOMPARE(answers.boxes.size(), 1);
  QVERIFY2(answers.boxes[0].startsWith("DATANORM Tessaro: Fehler beim Schreiben der Exportdatei !"),
           qPrintable(answers.boxes[0]));
  QVERIFY(answers.boxes[0].contains("fehlt/AUSWAHL.TXT"));
  // After the failure, neither the target nor a .tmp file may be left behind.
  QVERIFY(!QFile::exists(dir.file("fehlt/AUSWAHL.TXT")));
  QVERIFY(!QFile::exists(dir.file("fehlt/AUSWAHL.TXT.tmp")));
}

void DataCommandsTest::exportTellsOnceOfArticlesItCouldNotRead() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  // The second and third entries of ARTIKEL.IDX (4-byte header, 20-byte entries, the
  // record's offset in the last 4 bytes) point far behind the end of ARTIKEL.DAT.
  QByteArray index = dir.read("ARTIKEL.IDX");
  const qint32 past_end = 302 * 50;
  for (int entry : {1, 2}) {
    // For entry 1 the offset starts at byte 4 + 20 + 16 = 40, and for entry 2 at 4 + 40 + 16 = 60.
    // The value is copied in host byte order.
    index.replace(4 + 20 * entry + 16, 4, QByteArray(reinterpret_cast<const char*>(&past_end), 4));
  }
  dir.write("ARTIKEL.IDX", index);
  MainWindow window(dir.start());
  window.show();
  window.set_file_chooser([&](QWidget*, const FileRequest&) { return dir.file("A.TXT"); });
  BoxAnswers answers;
  window.run_command(command::export_selection);
  // Both unreadable articles must be reported in one box with their count, not in one box each.
  QCOMPARE(answers.boxes,
           QStringList{"DATANORM Tessaro: 2 Artikel konnten nicht gelesen werden. Bitte die "
                       "Dateien testen und reorganisieren."});
  QCOMPARE(dir.read("A.TXT").count('\n'), 2);  // the header and the one readable article
}

void DataCommandsTest::deleteAllDataAsksFirst() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  QMap<QString, QByteArray> before;
  // A snapshot of every store file, used to show that answering No changes nothing.
  for (const char* name : kStoreFiles) before[name] = dir.read(name);
  {
    // The window lives only inside this block, so the file checks after it run once the window is
    // destroyed.
    MainWindow window(dir.start());
    window.show();
    BoxAnswers answers;
    // Queued answers are used in order: No answers the first question.
    answers.answers << QMessageBox::No;
    window.run_command(command::delete_all);
    QCOMPARE(answers.boxes,
             QStringList{QString::fromUtf8("DATANORM Tessaro: Wollen Sie wirklich alle\n"
                                           "momentan eingelesenen Daten l\u00f6schen?")});
    QVERIFY(window.isVisible());
    for (const char* name : kStoreFiles) QCOMPARE(dir.read(name), before[name]);

    answers.answers << QMessageBox::Yes;
    window.run_command(command::delete_all);
    // The Yes run asked only its own question, so two boxes were seen in all.
    QCOMPARE(answers.boxes.size(), 2);
    QVERIFY(!window.isVisible());  // the program ends
  }
  for (const char* name : kStoreFiles) {
    const bool index = QByteArray(name).endsWith(".IDX");
    // Afterwards each index file is exactly four bytes of 0xFF and each data file is empty.
    QCOMPARE(dir.read(name), index ? QByteArray(4, '\xFF') : QByteArray());
  }
}

void DataCommandsTest::maintenanceCommandsAskShowProgressAndReport() {
  test::DataDir dir;
  dir.fill(fill_many);
  Session& session = dir.start();
  MainWindow window(session);
  window.show();
  BoxAnswers answers;
  bool print_dialog_seen = false;
  // The callback only records that a progress dialog was visible at some step.
  answers.on_print_dialog = [&](PrintDialog*) { print_dialog_seen = true; };

  window.run_command(command::test_stores);
  QCOMPARE(answers.boxes, QStringList{"DATANORM Tessaro: Test beendet !"});
  QVERIFY(print_dialog_seen);

  // Reorganising asks first, with No as the default: nothing happens then.
  answers.boxes.clear();
  print_dialog_seen = false;
  const QByteArray index = dir.read("ARTIKEL.IDX");
  // No answer is queued, so the question's default No is taken.
  window.run_command(command::reorganise_articles);
  QCOMPARE(answers.boxes.size(), 1);
  QVERIFY(
      answers.boxes[0].startsWith("DATANORM Tessaro: Wollen Sie wirklich alle Artikel "
                                  "reorganisieren ?"));
  QVERIFY(!print_dialog_seen);
  // A.IDX has no content, as no article reorganisation ran.
  QVERIFY(!dir.read("A.IDX").size());

  answers.answers << QMessageBox::Yes;
  window.run_command(command::reorganise_texts);
  QVERIFY(answers.boxes.last().contains("alle Texte reorganisieren"));
  // The articles survive the text reorganisation: the last index is 399, which means 400 articles.
  QCOMPARE(session.stores().articles().article_last(), 399);

  // The index listing writes both files and says where they are.
  answers.boxes.clear();
  window.run_command(command::index_listing);
  // ARTIKIDX holds one line per article in the form index: number.
  QCOMPARE(dir.read("ARTIKIDX").count('\n'), 400);
  QVERIFY(dir.read("ARTIKIDX").startsWith("0: 5000\n1: 5001\n"));
  // TEXTIDX reads back empty, yet the box still names it.
  QCOMPARE(dir.read("TEXTIDX"), QByteArray());
  QCOMPARE(answers.boxes.size(), 1);
  QVERIFY(answers.boxes[0].contains("TEXTIDX"));
  // ARTIKEL.IDX still equals the copy taken before the refused article reorganisation. So neither
  // that question, the text reorganisation nor the listing rewrote it.
  QCOMPARE(dir.read("ARTIKEL.IDX"), index);
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::DataCommandsTest)
#include "data_commands_test.moc"
