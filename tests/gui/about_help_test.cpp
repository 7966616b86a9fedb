/*
 * Checks the about box and the help window through Qt Test: the box's fixed title, pictures and
 * the keys that close it, its opening from a MainWindow menu action, the German help page shown on
 * F1 and reused afterwards, and the notice that several commands show. These dialogs run modally
 * inside the call that opens them, so each test registers a test::on_next_dialog handler before
 * that call.
 */
#include "gui/about_box.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

#include "gui/gui_fixture.h"
#include "gui/help_window.h"
#include "gui/main_window.h"

namespace dn::gui {

class AboutHelpTest : public QObject {
  Q_OBJECT

 private slots:
  void aboutBoxClosesOnEnterButNotOnEscape();
  void aboutBoxFromTheMenu();
  void f1ShowsTheGermanHelpPage();
  void commandsOfWorkInProgressSaySo_data();
  void commandsOfWorkInProgressSaySo();
};

void AboutHelpTest::aboutBoxClosesOnEnterButNotOnEscape() {
  AboutBox box;
  QCOMPARE(box.windowTitle(), QString("Datanorm Tessaro Varnel 32Bit"));
  QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
  auto* picture = box.findChild<QLabel*>("pictureLabel");
  QCOMPARE(picture->pixmap().size(), QSize(180, 180));
  QCOMPARE(box.findChild<QLabel*>("iconLabel")->pixmap().size(), QSize(32, 32));
  QVERIFY(box.findChild<QLabel*>("versionText")->text().startsWith("Version "));

  box.show();
  QVERIFY(QTest::qWaitForWindowActive(&box));
  // Neither Escape nor a direct reject() may hide the box. Only Return closes it, and it must
  // leave the result Accepted.
  QTest::keyClick(&box, Qt::Key_Escape);
  QVERIFY(box.isVisible());
  box.reject();
  QVERIFY(box.isVisible());
  QTest::keyClick(&box, Qt::Key_Return);
  QVERIFY(!box.isVisible());
  QCOMPARE(box.result(), int(QDialog::Accepted));
}

void AboutHelpTest::aboutBoxFromTheMenu() {
  test::DataDir dir;
  MainWindow window(dir.start());
  QString opened;
  // The handler keeps the class name of whatever dialog opens and closes it, so trigger() below
  // can return.
  test::on_next_dialog([&](QWidget* d) {
    opened = d->metaObject()->className();
    QTest::keyClick(d, Qt::Key_Enter);  // the keypad's Enter closes it too
  });
  window.action_for(100)->trigger();
  QCOMPARE(opened, QString("dn::gui::AboutBox"));
  // Once the handler's Enter has closed the box, no modal widget may remain.
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void AboutHelpTest::f1ShowsTheGermanHelpPage() {
  test::DataDir dir;
  MainWindow window(dir.start());
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_F1);
  HelpWindow* help = window.help_window();
  QVERIFY(help != nullptr);
  QTRY_VERIFY(help->isVisible());
  const QString text = help->browser()->toPlainText();
  for (const char* expected : {"Die Men\u00fcs", "Die Tasten", "#abc", "Befehlszeile",
                               "datanorm --export", "Strg+Einfg", "Ziffernblock"}) {
    QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
  }
  // The picture of the window is part of the program.
  const QVariant picture =
      help->browser()->document()->resource(QTextDocument::ImageResource, QUrl("hauptfenster.png"));
  // The image resource may come back as a QImage, a QPixmap or raw bytes, so a non-empty value in
  // any of these forms passes.
  QVERIFY(!picture.value<QImage>().isNull() || !picture.value<QPixmap>().isNull() ||
          !picture.toByteArray().isEmpty());

  // F1 again brings the same window back.
  help->hide();
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  window.run_command(2066);
  // The asserts require run_command(2066) to show the same HelpWindow instance again rather than
  // create a new one.
  QCOMPARE(window.help_window(), help);
  QVERIFY(help->isVisible());
}

void AboutHelpTest::commandsOfWorkInProgressSaySo_data() {
  QTest::addColumn<int>("command");
  // Each id becomes one data row named after its number, so a failure names the command.
  for (int id : {2017, 2073, 1043, 2027, 2028, 2029}) {
    QTest::newRow(QByteArray::number(id)) << id;
  }
}

void AboutHelpTest::commandsOfWorkInProgressSaySo() {
  QFETCH(int, command);
  test::DataDir dir;
  MainWindow window(dir.start());
  QString said;
  test::on_next_dialog([&](QWidget* d) {
    // The handler fails the row unless the dialog is a QMessageBox. It then accepts the box so
    // that run_command returns.
    auto* box = qobject_cast<QMessageBox*>(d);
    QVERIFY(box != nullptr);
    said = box->windowTitle() + ": " + box->text();
    box->accept();
  });
  window.run_command(command);
  QCOMPARE(said, QString("DATANORM Tessaro: Diese Funktion kommt bald."));
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::AboutHelpTest)
#include "about_help_test.moc"
