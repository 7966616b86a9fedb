#include "gui/interactive_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "gui/main_window.h"

namespace dn::gui {

int run_interactive(int& argc, char** argv, Session& session, StartResult start) {
  QApplication app(argc, argv);
  QTranslator qt_german;
  if (qt_german.load(QLocale(QLocale::German), "qtbase", "_",
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_german);
  }
  if (start != StartResult::ready) {
    const bool refused = start == StartResult::second_instance;
    QMessageBox box(refused ? QMessageBox::Information : QMessageBox::Critical, kCaption,
                    QString::fromUtf8(session.failure_text()));
    box.exec();
    return kExitStartFailed;
  }
  session.load_currency();
  MainWindow window(session);
  window.place(session.config().load_main_window());
  window.show();
  if (!session.damage_text().empty()) {
    QMessageBox::warning(&window, kCaption, QString::fromUtf8(session.damage_text()));
  }
  QApplication::exec();
  return session.result_code;
}

}  // namespace dn::gui
