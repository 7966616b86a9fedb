/*
 * Builds the Qt application with Qt's German standard texts, then either reports a failed start in
 * a message box or runs the main window until it closes. start_interactive runs Session::start and
 * passes its result to run_interactive. The session must outlive the window, because MainWindow
 * and the queued lambda keep references to it. The about box and the damage warning are queued on
 * a zero timer, so they open only once the event loop is running with the window shown.
 */
#include "gui/interactive_start.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include "gui/article_pane.h"
#include "gui/main_window.h"
#include "gui/resources.h"
#include "shell/commands.h"

namespace dn::gui {

bool install_german_texts(QTranslator& translator) {
  if (!translator.load(QLocale(QLocale::German), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}

int run_interactive(int& argc, char** argv, Session& session, StartResult start,
                    const StartHooks& hooks) {
  QApplication app(argc, argv);
  QTranslator qt_german;
  // The result is ignored: without the translation the texts stay English. qt_german must live
  // until exec returns, since installTranslator keeps only its address.
  install_german_texts(qt_german);
  QApplication::setWindowIcon(program_icon());
  if (start != StartResult::ready) {
    // second_instance gets an information box and any other failure a critical one. Both return
    // before load_currency, so no data is read.
    const bool refused = start == StartResult::second_instance;
    QMessageBox box(refused ? QMessageBox::Information : QMessageBox::Critical, kCaption,
                    QString::fromUtf8(session.failure_text()));
    box.exec();
    return kExitStartFailed;
  }
  session.load_currency();
  MainWindow window(session);
  // Qt::SingleShotConnection disconnects after the first emission, so the hook runs once even if
  // the pane paints its first article again.
  if (hooks.first_article_painted) {
    QObject::connect(window.pane(), &ArticlePane::first_painted, &window,
                     hooks.first_article_painted, Qt::SingleShotConnection);
  }
  window.place(session.config().load_main_window());
  window.show();
  // The about box opens once the window is on the screen, at every interactive start; a
  // damaged index is reported after it.
  QTimer::singleShot(0, &window, [&window, &session] {
    window.run_command(command::about);
    if (!session.damage_text().empty()) {
      QMessageBox::warning(&window, kCaption, QString::fromUtf8(session.damage_text()));
    }
  });
  // The process's exit code comes from session.result_code, not from exec's return value.
  QApplication::exec();
  return session.result_code;
}

int start_interactive(int& argc, char** argv, Env& env, const std::string& lock_path,
                      const StartHooks& hooks) {
  Session session(env);
  const StartResult start = session.start(lock_path);
  return run_interactive(argc, argv, session, start, hooks);
}

}  // namespace dn::gui
