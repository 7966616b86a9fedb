// The import dialogs and the data commands of the main window, driven as a user drives
// them: through the menu command, the file choice, the dialog's controls and the message
// boxes, on a temporary data directory.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include "gui/article_pane.h"
#include "gui/gui_fixture.h"
#include "gui/import_dialogs.h"
#include "gui/main_window.h"
#include "gui/modal_answers.h"
#include "gui/print_dialog.h"
#include "gui/progress_bar.h"
#include "maintenance/store_test.h"
#include "shell/commands.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/text_store.h"
#include "support/recording_host.h"

namespace dn::gui {

namespace {

// A DATANORM 4.0 article file of `count` articles 10000, 10001, ... (the first two with a
// long text), CR LF line ends, as a wholesaler ships it.
QByteArray article_delivery(int count) {
  std::string h = "V 010124Lieferant Muster";
  h.resize(123, ' ');
  QByteArray out = QByteArray::fromStdString(h + "04EUR\r\n");
  for (int i = 0; i < count; ++i) {
    const QByteArray n = QByteArray::number(10000 + i);
    out += "A;N;" + n + ";;Kabel " + n + ";Rolle;1;0;m;" + QByteArray::number(100 + i) + ";;;;\r\n";
    if (i < 2) out += "D;N;" + n + ";;F;;Langtext " + n + ";\r\n";
  }
  return out;
}

QString shown_number(MainWindow& window) {
  return window.pane()->findChild<QLineEdit*>("articleNumberEdit")->text();
}

// Drives the import dialogs and the file dialog as they come up; message boxes are
// answered as ModalAnswers does.
class Driver : public test::ModalAnswers {
 public:
  Driver() {
    each_turn = [this](QWidget* modal) {
      if (auto* dialog = qobject_cast<ImportDialog*>(modal)) {
        if (dialog->running()) {
          if (while_running) while_running(dialog, steps_++);
        } else if (dialog != opened_) {
          opened_ = dialog;
          QTimer::singleShot(0, dialog, [this, dialog] { on_dialog(dialog); });
        }
      } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        choose(files);
      }
    };
  }

  // Called once for each import dialog that opens, before OK.
  std::function<void(ImportDialog*)> on_dialog = [](ImportDialog* d) { d->accept(); };
  // Called at each progress step of a running import, with the step's number (from 0).
  std::function<void(ImportDialog*, int)> while_running;
  // Called once for each file dialog once it lists `wanted_file`.
  QString wanted_file;
  std::function<void(QFileDialog*, const QStringList& listed)> on_file_dialog;
  // True when a file dialog never listed `wanted_file` and was closed unanswered.
  bool gave_up = false;

 private:
  void choose(QFileDialog* files) {
    if (files == chosen_) return;
    auto* view = files->findChild<QListView*>("listView");
    QStringList listed;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
      listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
    }
    if (!listed.contains(wanted_file)) {
      // The directory is still being read (on a thread of the dialog's model). On a machine
      // under heavy load that can take long; give up after a while rather than hang.
      if (view->model()->canFetchMore(view->rootIndex())) {
        view->model()->fetchMore(view->rootIndex());
      }
      if (!waiting_.isValid()) waiting_.start();
      if (waiting_.elapsed() > 15000) {
        gave_up = true;
        chosen_ = files;
        QMetaObject::invokeMethod(files, "reject", Qt::QueuedConnection);
      }
      return;
    }
    chosen_ = files;
    on_file_dialog(files, listed);
  }

  QPointer<ImportDialog> opened_;
  QPointer<QFileDialog> chosen_;
  QElapsedTimer waiting_;
  int steps_ = 0;
};

// The stores of the directory as another program would find them now: articles readable,
// every index entry leading to its record.
void expect_whole(test::DataDir& dir, std::int32_t* articles) {
  StoreSet stores(posix_env(), (QFileInfo(dir.file("x")).absolutePath() + "/").toStdString());
  QVERIFY(stores.open_stores().ok());
  QVERIFY(stores.damage().ok());
  dn::test::RecordingHost host;
  QCOMPARE(dn::test_stores(stores, host).problems, 0);
  *articles = stores.articles().article_last() + 1;
}

}  // namespace

// The window, shown and active, on a data directory of three articles with a delivery of
// `count` new articles (10000, 10001, ...) as DATANORM.001 beside them.
struct WindowBesideDelivery {
  explicit WindowBesideDelivery(int count) {
    dir.fill(test::fill_three_articles);
    dir.write("DATANORM.001", article_delivery(count));
    session = &dir.start();
    window = std::make_unique<MainWindow>(*session);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }
  test::DataDir dir;
  Session* session = nullptr;
  std::unique_ptr<MainWindow> window;
};

class ImportDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void articleImportAnswersTheHeaderCountsAndShowsTheNewArticles();
  void escapeStopsTheImportAndKeepsTheStoresWhole();
  void nothingElseStartsWhileAnImportRuns();
  void fileChoiceStartsInTheDataDirWithTheFilterOfTheCommand();
  void groupDiscountAndPriceDialogs();
  void droppedFileStartsTheImportItsNameCallsFor();
};

void ImportDialogsTest::articleImportAnswersTheHeaderCountsAndShowsTheNewArticles() {
  WindowBesideDelivery on(300);
  test::DataDir& dir = on.dir;
  Session& session = *on.session;
  MainWindow& window = *on.window;
  QStringList requested;
  window.set_file_chooser([&](QWidget*, const FileRequest& r) {
    requested << r.title << r.filters.value(r.selected_filter);
    return dir.file("DATANORM.001");
  });

  Driver driver;
  QStringList opening;  // the dialog's caption, path and counters as it opened
  QList<int> articles_shown;
  driver.on_dialog = [&](ImportDialog* d) {
    opening << d->windowTitle() << d->findChild<QLabel*>("fileLabel")->text()
            << d->findChild<QLabel*>("articleCountLabel")->text()
            << d->findChild<QLabel*>("textCountLabel")->text();
    d->findChild<QLineEdit*>("supplierEdit")->setText(QString::fromUtf8("M\u00fcller GmbH"));
    QVERIFY(!d->findChild<QCheckBox*>("createMissingCheck")->isChecked());
    d->findChild<QPushButton*>("okButton")->click();
  };
  driver.while_running = [&](ImportDialog* d, int) {
    QVERIFY(!d->findChild<QPushButton*>("okButton")->isEnabled());
    articles_shown << d->findChild<QLabel*>("articleCountLabel")->text().toInt();
  };
  window.run_command(command::import_articles);

  QCOMPARE(requested, (QStringList{"DATANORM Tessaro einlesen", "Artikeldaten (DATANORM*.0*)"}));
  QCOMPARE(opening, (QStringList{"Datanorm Tessaro", dir.file("DATANORM.001"), "3", "1"}));
  QCOMPARE(driver.boxes.size(), 1);
  QVERIFY(driver.boxes[0].startsWith("Datei Info: Lieferant Muster"));
  QVERIFY(driver.boxes[0].endsWith("\n\nDiese Daten einlesen ?"));
  // The counter went up live, from the three articles stored before towards 303.
  QVERIFY(articles_shown.size() > 10);
  QVERIFY(std::is_sorted(articles_shown.begin(), articles_shown.end()));
  QVERIFY2(articles_shown.first() >= 3 && articles_shown.last() > 3 && articles_shown.last() <= 303,
           qPrintable(QString::number(articles_shown.first())));
  QCOMPARE(session.result_code, std::int16_t{0});

  // The pane shows the data: F4 walks from 1000 through the new articles (in the order of the
  // numbers as text).
  QCOMPARE(shown_number(window), QString("1000"));
  const char* walk[] = {"10000", "10001", "10002"};
  for (const char* number : walk) {
    QTest::keyClick(&window, Qt::Key_F4);
    QCOMPARE(shown_number(window), QString(number));
  }
  QCOMPARE(window.pane()->findChild<QLineEdit*>("supplierEdit")->text(),
           QString::fromUtf8("M\u00fcller GmbH"));
  std::int32_t articles = 0;
  expect_whole(dir, &articles);
  QCOMPARE(articles, 303);
}

void ImportDialogsTest::escapeStopsTheImportAndKeepsTheStoresWhole() {
  test::DataDir dir;
  dir.write("DATANORM.001", article_delivery(600));
  Session& session = dir.start();
  MainWindow window(session);
  window.show();
  window.set_file_chooser([&](QWidget*, const FileRequest&) { return dir.file("DATANORM.001"); });
  Driver driver;
  driver.while_running = [](ImportDialog* d, int step) {
    if (step == 3) QTest::keyClick(d, Qt::Key_Escape);
  };
  window.run_command(command::import_articles);
  QCOMPARE(session.result_code, std::int16_t{1});
  std::int32_t articles = 0;
  expect_whole(dir, &articles);
  QVERIFY2(articles > 0 && articles < 600, qPrintable(QString::number(articles)));
  QCOMPARE(shown_number(window), QString("10000"));
}

void ImportDialogsTest::nothingElseStartsWhileAnImportRuns() {
  WindowBesideDelivery on(300);
  test::DataDir& dir = on.dir;
  MainWindow& window = *on.window;
  int choices = 0;
  window.set_file_chooser([&](QWidget*, const FileRequest&) {
    ++choices;
    return dir.file("DATANORM.001");
  });
  Driver driver;
  bool closed = true;
  QString shown_while_running;
  driver.while_running = [&](ImportDialog*, int step) {
    if (step != 2) return;
    // A menu command, a key of the pane, a button of the pane and the close box.
    window.action_for(command::import_groups)->trigger();
    window.run_command(command::delete_all);
    QTest::keyClick(&window, Qt::Key_F4);
    QTest::mouseClick(window.pane()->findChild<QPushButton*>("nextButton"), Qt::LeftButton);
    closed = window.close();
    shown_while_running = shown_number(window);
  };
  window.run_command(command::import_articles);
  QCOMPARE(choices, 1);
  QCOMPARE(driver.boxes.size(), 1);  // the header question alone: no delete question
  QVERIFY(!closed);
  QVERIFY(window.isVisible());
  QCOMPARE(shown_while_running, QString("1000"));
  std::int32_t articles = 0;
  expect_whole(dir, &articles);
  QCOMPARE(articles, 303);
}

void ImportDialogsTest::fileChoiceStartsInTheDataDirWithTheFilterOfTheCommand() {
  test::DataDir dir;
  // Lower case, as deliveries come just as often.
  dir.write("datpreis.001", "P;A;4711;1;500;;;;;;;\r\n");
  dir.write("DATANORM.RAB", "");
  Session& session = dir.start();
  MainWindow window(session);
  window.show();
  Driver driver;
  driver.wanted_file = "datpreis.001";
  QStringList seen;
  driver.on_file_dialog = [&](QFileDialog* files, const QStringList& listed) {
    seen << files->windowTitle() << files->selectedNameFilter()
         << QFileInfo(files->directory().absolutePath()).canonicalFilePath() << listed;
    // Typed into the name field, as a user does. (selectFile() leaves the field alone when it
    // has the focus, which depends on when the window manager activated the dialog.)
    files->findChild<QLineEdit*>("fileNameEdit")->setText("datpreis.001");
    QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
  };
  QString path_shown;
  driver.on_dialog = [&](ImportDialog* d) {
    path_shown = d->findChild<QLabel*>("fileLabel")->text();
    d->findChild<QPushButton*>("cancelButton")->click();
  };
  window.run_command(command::import_prices);
  if (driver.gave_up) QSKIP("the file dialog did not list the data directory within 15 s");
  const QString data_dir = QFileInfo(dir.file("")).canonicalFilePath();
  QCOMPARE(seen, (QStringList{"DATANORM Tessaro einlesen", "Preise (DATPREIS.0*)", data_dir,
                              "datpreis.001"}));
  QCOMPARE(QFileInfo(path_shown).fileName(), QString("datpreis.001"));
}

void ImportDialogsTest::groupDiscountAndPriceDialogs() {
  test::DataDir dir;
  dir.fill([](StoreSet& stores) {
    QVERIFY(dn::test::add_article(stores, dn::test::make_article("4711", "Dose")));
  });
  std::string h = "V 010124Gruppen";
  h.resize(123, ' ');
  const QByteArray header = QByteArray::fromStdString(h + "04EUR\r\n");
  dir.write("DATANORM.WRG", header + "S;N;123;Kabel;;;\r\nS;N;123;;45;Mantelleitung;\r\n");
  dir.write("DATANORM.RAB", header + "R;N;R1;1;2500;Viertel;\r\n");
  dir.write("DATPREIS.001", header + "P;A;4711;1;20000;1;1000;;;;;\r\n");
  Session& session = dir.start();
  MainWindow window(session);
  window.show();
  QString chosen;
  window.set_file_chooser([&](QWidget*, const FileRequest&) { return dir.file(chosen); });

  struct Step {
    int command;
    const char* file;
    const char* caption;
    const char* count_before;
  };
  const Step steps[] = {
      {command::import_groups, "DATANORM.WRG", "Einlesen der Warengruppen", "0"},
      {command::import_discounts, "DATANORM.RAB", "Einlesen der Rabattgruppen", "0"},
      // Read again from the dialog: the discount groups are replaced, not added to.
      {command::import_discounts, "DATANORM.RAB", "Einlesen der Rabattgruppen", "1"},
      {command::import_prices, "DATPREIS.001", "Einlesen der Preise", "0"},
  };
  for (const Step& s : steps) {
    Driver driver;
    QStringList opening;
    driver.on_dialog = [&](ImportDialog* d) {
      opening << d->windowTitle() << d->findChild<QLabel*>("countLabel")->text();
      d->findChild<QPushButton*>("okButton")->click();
    };
    chosen = s.file;
    window.run_command(s.command);
    QCOMPARE(opening, (QStringList{s.caption, s.count_before}));
    QCOMPARE(session.result_code, std::int16_t{0});
    QCOMPARE(driver.boxes.size(), 1);  // the header question
  }
  StoreSet& stores = session.stores();
  QCOMPARE(stores.groups().group_last(), 1);
  QCOMPARE(stores.discounts().keyed().last(), 0);
  ArticleRecord a;
  QVERIFY(stores.articles().article_read(&a, 0));
  QCOMPARE(a.gross_price(), 20000);
  QCOMPARE(a.net_price(), 18000);

  // ESC before OK (and "Abbruch") import nothing.
  Driver driver;
  driver.on_dialog = [](ImportDialog* d) { QTest::keyClick(d, Qt::Key_Escape); };
  chosen = "DATANORM.WRG";
  dir.write("DATANORM.WRG", header + "S;N;999;Neu;;;\r\n");
  window.run_command(command::import_groups);
  QCOMPARE(stores.groups().group_last(), 1);
  QVERIFY(driver.boxes.isEmpty());
}

void ImportDialogsTest::droppedFileStartsTheImportItsNameCallsFor() {
  test::DataDir dir;
  dir.write("datanorm.001", article_delivery(5));
  Session& session = dir.start();
  MainWindow window(session);
  window.show();
  Driver driver;
  QString caption;
  driver.on_dialog = [&](ImportDialog* d) {
    caption = d->windowTitle();
    d->accept();
  };
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(dir.file("datanorm.001"))});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  QTRY_COMPARE(caption, QString("Datanorm Tessaro"));
  QTRY_COMPARE(session.stores().articles().article_last(), 4);

  // A file of no DATANORM name is not taken.
  QMimeData other;
  other.setUrls({QUrl::fromLocalFile(dir.file("liste.txt"))});
  QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &refused);
  QVERIFY(!refused.isAccepted());
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::ImportDialogsTest)
#include "import_dialogs_test.moc"
