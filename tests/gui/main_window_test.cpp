#include "gui/main_window.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/env.h"

namespace dn::gui {

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void opensWhereStoredAndStoresTheEndOnClose_data();
  void opensWhereStoredAndStoresTheEndOnClose();
};

void MainWindowTest::opensWhereStoredAndStoresTheEndOnClose_data() {
  QTest::addColumn<QByteArray>("ini");     // DATANORM.INI before the start; empty: none
  QTest::addColumn<QRect>("opened");       // outer rectangle after the start
  QTest::addColumn<QByteArray>("closed");  // DATANORM.INI after the window moved and closed

  QTest::newRow("first start") << QByteArray() << QRect(0, 0, 410, 450)
                               << QByteArray(
                                      "[WINDOWS]\r\nMAINX=5\r\nMAINY=7\r\nMAINDX=410\r\n"
                                      "MAINDY=450\r\n\r\n[PARAM]\r\nWAEHRUNG=0\r\n"
                                      "EURO=0\r\n");
  QTest::newRow("stored place and currency")
      << QByteArray(
             "[PARAM]\r\nCU=  0.01\r\nWAEHRUNG=2\r\nEURO=1\r\n\r\n"
             "[WINDOWS]\r\nMAINX=30\r\nMAINY=40\r\nMAINDX=420\r\nMAINDY=300\r\n")
      << QRect(30, 40, 420, 300)
      << QByteArray(
             "[PARAM]\r\nCU=  0.01\r\nWAEHRUNG=2\r\nEURO=1\r\n\r\n"
             "[WINDOWS]\r\nMAINX=35\r\nMAINY=47\r\nMAINDX=420\r\nMAINDY=300\r\n");

  // A place on a screen that is gone: the window comes onto the primary screen, as near to
  // the stored place as it fits.
  const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect moved(primary.x() + primary.width() - 410, primary.y() + primary.height() - 450, 410,
                    450);
  QTest::newRow("off every screen")
      << QByteArray("[WINDOWS]\r\nMAINX=5000\r\nMAINY=5000\r\n") << moved
      << QByteArray("[WINDOWS]\r\nMAINX=" + QByteArray::number(moved.x() + 5) +
                    "\r\nMAINY=" + QByteArray::number(moved.y() + 7) +
                    "\r\nMAINDX=410\r\nMAINDY=450\r\n\r\n[PARAM]\r\nWAEHRUNG=0\r\nEURO=0\r\n");
}

void MainWindowTest::opensWhereStoredAndStoresTheEndOnClose() {
  QFETCH(QByteArray, ini);
  QFETCH(QRect, opened);
  QFETCH(QByteArray, closed);

  QTemporaryDir data;
  QTemporaryDir runtime;
  QVERIFY(data.isValid() && runtime.isValid());
  const QString previous = QDir::currentPath();
  QVERIFY(QDir::setCurrent(data.path()));
  const QString ini_file = data.filePath("DATANORM.INI");
  if (!ini.isEmpty()) {
    QFile f(ini_file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
  }

  {
    Session session(posix_env());
    QCOMPARE(session.start(runtime.filePath("KESTRAVU.lock").toStdString()), StartResult::ready);
    session.load_currency();
    MainWindow window(session);
    window.place(session.config().load_main_window());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("DATANORM Tessaro"));
    QTRY_COMPARE(window.frameGeometry(), opened);

    window.move(window.frameGeometry().topLeft() + QPoint(5, 7));
    QVERIFY(window.close());
  }
  QDir::setCurrent(previous);

  QFile f(ini_file);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(f.readAll(), closed);
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::MainWindowTest)
#include "main_window_test.moc"
