/*
 * Tests the currency and copper-surcharge dialogs through the main window. Each test prepares a
 * data directory and its DATANORM.INI, and starts a session. It answers the dialog with a
 * test::on_next_dialog callback registered before run_command opens it. It then checks
 * session.prices, the pane's captions and prices, and what ends up in the INI file. Prices are
 * kept in hundredths, and DM-to-euro conversion uses the fixed rate of 1.95583 DM per euro.
 */
#include "gui/settings_dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "gui/article_pane.h"
#include "gui/gui_fixture.h"
#include "gui/main_window.h"

namespace dn::gui {

class SettingsDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void currencyDialogDrivesCaptionsAndPrices();
  void currencyDialogWithoutChoiceKeepsTheCurrency();
  void eurWithoutMarkShowsEurUnconverted();
  void copperDialogReadsCuWhenItOpens();
  void copperDialogStoresWhatIsTypedInEuro();
  void copperPriceReachesThePane();
};

namespace {

// This looks a widget up by object name. qFatal stops the whole run if the widget is missing, so a
// renamed widget fails loudly instead of dereferencing null.
template <typename T>
T* child(QWidget* dialog, const char* name) {
  T* w = dialog->findChild<T*>(name);
  if (w == nullptr) qFatal("no %s", name);
  return w;
}

QString pane_text(MainWindow& window, const char* name) {
  QWidget* w = window.pane()->findChild<QWidget*>(name);
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  return qobject_cast<QLabel*>(w)->text();
}

// The state of the currency dialog as "choice box-enabled box-checked".
QString describe_currency_dialog(QWidget* d) {
  QString choice = "none";
  if (child<QRadioButton>(d, "dmRadio")->isChecked()) choice = "DM";
  if (child<QRadioButton>(d, "atsRadio")->isChecked()) choice = "ATS";
  if (child<QRadioButton>(d, "eurRadio")->isChecked()) choice = "EUR";
  auto* box = child<QCheckBox>(d, "showInEuroCheck");
  return choice + (box->isEnabled() ? " enabled" : " disabled") +
         (box->isChecked() ? " checked" : " unchecked");
}

}  // namespace

void SettingsDialogsTest::currencyDialogDrivesCaptionsAndPrices() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  Session& session = dir.start();
  MainWindow window(session);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(pane_text(window, "grossCaptionLabel"), QString("Brutto-DM"));  // the template's

  // DM shown in euro.
  QString opened;
  test::on_next_dialog([&](QWidget* d) {
    opened = describe_currency_dialog(d);
    QCOMPARE(d->windowTitle(), QString::fromUtf8("W\u00e4hrung"));
    child<QRadioButton>(d, "dmRadio")->click();
    child<QCheckBox>(d, "showInEuroCheck")->click();
    child<QPushButton>(d, "okButton")->click();
  });
  // The command opens the currency dialog answered by the callback just above.
  window.run_command(2077);
  QCOMPARE(opened, QString("none enabled unchecked"));
  QCOMPARE(session.prices.data_currency, 1);
  QCOMPARE(session.prices.show_in_euro, 1);
  // The factor is 1 / 1.95583, DM to euro. QCOMPARE on doubles compares fuzzily.
  QCOMPARE(session.prices.euro_factor, 0.5112918811962185);
  QCOMPARE(pane_text(window, "grossCaptionLabel"), QString("Brutto-EUR"));
  QCOMPARE(pane_text(window, "netCaptionLabel"), QString("Netto-EUR"));
  // 123.45 DM × 0.51129 = 63.12 EUR.
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("63.12"));
  QCOMPARE(pane_text(window, "netPriceEdit"), QString("50.50"));

  // EUR disables the check box, which keeps its mark; DM and ATS enable it again.
  QStringList seen;
  test::on_next_dialog([&](QWidget* d) {
    seen << describe_currency_dialog(d);
    // The box keeps its mark through every switch. Only its enabled state follows the choice:
    // disabled for EUR, enabled for DM and ATS.
    for (const char* radio : {"eurRadio", "atsRadio", "eurRadio", "dmRadio", "eurRadio"}) {
      child<QRadioButton>(d, radio)->click();
      seen << describe_currency_dialog(d);
    }
    child<QPushButton>(d, "okButton")->click();
  });
  window.run_command(2077);
  QCOMPARE(seen,
           (QStringList{"DM enabled checked", "EUR disabled checked", "ATS enabled checked",
                        "EUR disabled checked", "DM enabled checked", "EUR disabled checked"}));
  // The disabled box still counts with its mark.
  QCOMPARE(session.prices.data_currency, 3);
  QCOMPARE(session.prices.show_in_euro, 1);
  // The data is already in euro, so the factor is 1 and prices show unconverted.
  QCOMPARE(session.prices.euro_factor, 1.0);
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("123.45"));

  // Cancel changes nothing.
  test::on_next_dialog([](QWidget* d) {
    child<QRadioButton>(d, "atsRadio")->click();
    child<QPushButton>(d, "cancelButton")->click();
  });
  window.run_command(2077);
  QCOMPARE(session.prices.data_currency, 3);
  QCOMPARE(pane_text(window, "grossCaptionLabel"), QString("Brutto-EUR"));

  // The choice reaches DATANORM.INI at the end of the run.
  QVERIFY(window.close());
  // The currency is written at close as the PARAM section, with CRLF line endings.
  QVERIFY(dir.read("DATANORM.INI").endsWith("[PARAM]\r\nWAEHRUNG=3\r\nEURO=1\r\n"));
}

void SettingsDialogsTest::currencyDialogWithoutChoiceKeepsTheCurrency() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  Session& session = dir.start();
  MainWindow window(session);
  test::on_next_dialog([](QWidget* d) {
    child<QCheckBox>(d, "showInEuroCheck")->click();
    child<QPushButton>(d, "okButton")->click();
  });
  window.run_command(2077);
  // With no radio checked, OK leaves data_currency at 0 but still takes the euro mark.
  QCOMPARE(session.prices.data_currency, 0);
  QCOMPARE(session.prices.show_in_euro, 1);
  QCOMPARE(pane_text(window, "grossCaptionLabel"), QString("Brutto-EUR"));
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("123.45"));  // nothing to convert from
}

void SettingsDialogsTest::eurWithoutMarkShowsEurUnconverted() {
  test::DataDir dir;
  dir.fill(test::fill_three_articles);
  // This INI stores DM data with the euro mark cleared, so the dialog opens as "DM enabled
  // unchecked".
  dir.write("DATANORM.INI", "[PARAM]\r\nWAEHRUNG=1\r\nEURO=0\r\n");
  Session& session = dir.start();
  MainWindow window(session);
  QCOMPARE(pane_text(window, "grossCaptionLabel"), QString("Brutto-DM"));
  test::on_next_dialog([](QWidget* d) {
    QCOMPARE(describe_currency_dialog(d), QString("DM enabled unchecked"));
    child<QRadioButton>(d, "eurRadio")->click();
    child<QPushButton>(d, "okButton")->click();
  });
  window.run_command(2077);
  QCOMPARE(pane_text(window, "grossCaptionLabel"), QString("Brutto-EUR"));
  QCOMPARE(pane_text(window, "netCaptionLabel"), QString("Netto-EUR"));
  // EUR data never converts, even though the box was unchecked.
  QCOMPARE(session.prices.euro_factor, 1.0);
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("123.45"));
}

void SettingsDialogsTest::copperDialogReadsCuWhenItOpens() {
  test::DataDir dir;
  Session& session = dir.start();
  QCOMPARE(session.prices.copper_price, 15000);  // CU absent at start: 150
  MainWindow window(session);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QString shown, unit;
  QPoint at;
  test::on_next_dialog([&](QWidget* d) {
    shown = child<QLineEdit>(d, "priceEdit")->text();
    unit = child<QLabel>(d, "unitLabel")->text();
    at = d->pos();
    QCOMPARE(d->windowTitle(), QString("Kupferzuschlag"));
    child<QPushButton>(d, "cancelButton")->click();
  });
  window.run_command(2074);
  // When the dialog opens, it reads CU afresh; with no CU entry, it shows the default 300.
  QCOMPARE(shown, QString("300.00"));
  QCOMPARE(unit, QString("DM pro 100 kg"));      // no currency chosen: the template's text
  QCOMPARE(session.prices.copper_price, 30000);  // read on opening, kept on cancel
  // Cancelling writes nothing, so the INI is still empty.
  QCOMPARE(dir.read("DATANORM.INI"), QByteArray());
  // It opens below and right of the pane's corner, not centred.
  const QPoint corner = window.pane()->mapToGlobal(QPoint(0, 0));
  QVERIFY(at.x() > corner.x() && at.y() > corner.y());
}

void SettingsDialogsTest::copperDialogStoresWhatIsTypedInEuro() {
  // typed is the text put in the field, copper_price is the expected value in DM hundredths, and
  // cu is the expected CU line in the INI.
  struct Case {
    const char* typed;
    std::int32_t copper_price;
    const char* cu;
  } cases[] = {{"76,69", 14999, "149.99"}, {"0", 1, "  0.01"}, {"Kupfer", 1, "  0.01"}};
  for (const Case& c : cases) {
    test::DataDir dir;
    // CU=150 is in DM. With DM data shown in euro, the dialog displays 150 / 1.95583 = 76.69,
    // padded with a leading space.
    dir.write("DATANORM.INI", "[PARAM]\r\nWAEHRUNG=1\r\nEURO=1\r\nCU=150\r\n");
    Session& session = dir.start();
    MainWindow window(session);
    QString shown, unit;
    test::on_next_dialog([&](QWidget* d) {
      shown = child<QLineEdit>(d, "priceEdit")->text();
      unit = child<QLabel>(d, "unitLabel")->text();
      child<QLineEdit>(d, "priceEdit")->setText(c.typed);
      child<QPushButton>(d, "okButton")->click();
    });
    window.run_command(2074);
    QCOMPARE(shown, QString(" 76.69"));
    QCOMPARE(unit, QString("EUR pro 100 kg"));
    QCOMPARE(session.prices.copper_price, c.copper_price);
    QCOMPARE(dir.read("DATANORM.INI"),
             QByteArray("[PARAM]\r\nWAEHRUNG=1\r\nEURO=1\r\nCU=") + c.cu + "\r\n");
  }
}

void SettingsDialogsTest::copperPriceReachesThePane() {
  test::DataDir dir;
  dir.fill([](StoreSet& stores) {
    ArticleRecord r = dn::test::make_article("1", "NYM-J 3x1,5");
    // The gross price is in hundredths: 12345 shows as 123.45.
    r.set_i32(article_field::gross_price, 12345);
    r.bytes[article_field::copper_kind] = '1';
    r.set_i16(article_field::copper_base, 150);
    r.set_copper_weight(2.5f);
    QVERIFY(dn::test::add_article(stores, r));
  });
  Session& session = dir.start();
  MainWindow window(session);
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("123.45"));  // 150 at start: no surcharge
  test::on_next_dialog([](QWidget* d) { child<QPushButton>(d, "cancelButton")->click(); });
  window.run_command(2074);  // reads the default 300
  // The copper price rises from the base of 150 to 300, which adds 0.04 to the gross price.
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("123.49"));
  test::on_next_dialog([](QWidget* d) {
    child<QLineEdit>(d, "priceEdit")->setText("250");
    child<QPushButton>(d, "okButton")->click();
  });
  window.run_command(2074);
  // At 250 the surcharge is 0.03, smaller than at 300.
  QCOMPARE(pane_text(window, "grossPriceEdit"), QString("123.48"));
}

}  // namespace dn::gui

QTEST_MAIN(dn::gui::SettingsDialogsTest)
#include "settings_dialogs_test.moc"
