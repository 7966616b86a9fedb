// gui_import_probe: the article import through the window, as a user runs it: the main
// window on the data directory of the working directory, the command "Artikelstamm
// einlesen...", the dialog "DATANORM" with OK, the header question answered Yes, and the
// counters and the progress field live all along. scripts/bench runs it through `bench_ops
// run` (offscreen) for the gui-import line, to be set beside the unattended import.
//
//   gui_import_probe PATH      (a file, or the base name of a numbered set)
//
// Exit code: the import's result code (0 finished), 3 when the data could not be opened.
// After 30 minutes without an end SIGALRM ends it.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "gui/import_dialogs.h"
#include "gui/main_window.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/instance_lock.h"
#include "shell/commands.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gui_import_probe PATH\n");
    return 2;
  }
  dn::install_out_of_memory_handler();
  ::alarm(30 * 60);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  const QString path = QString::fromLocal8Bit(argv[1]);
  dn::Session session(dn::posix_env());
  if (session.start(dn::default_lock_path(dn::kInstanceLockName)) != dn::StartResult::ready) {
    std::fprintf(stderr, "gui_import_probe: %s\n", session.failure_text().c_str());
    return dn::kExitStartFailed;
  }
  QApplication app(argc, argv);
  session.load_currency();
  dn::gui::MainWindow window(session);
  window.show();
  window.set_file_chooser([&](QWidget*, const dn::gui::FileRequest&) { return path; });

  // The user: OK in the dialog, Yes to the header question (as the dialogs come up).
  QTimer user;
  user.setInterval(0);
  QPointer<QWidget> handled;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == handled) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      handled = box;
      QAbstractButton* yes = box->button(QMessageBox::Yes);
      if (yes == nullptr) yes = box->buttons().value(0);
      if (yes != nullptr) QTimer::singleShot(0, yes, &QAbstractButton::click);
    } else if (auto* dialog = qobject_cast<dn::gui::ImportDialog*>(modal)) {
      if (dialog->running()) return;
      handled = dialog;
      QTimer::singleShot(0, dialog, &QDialog::accept);
    }
  });
  user.start();
  QTimer::singleShot(0, &window, [&] {
    window.run_command(dn::command::import_articles);
    std::fflush(nullptr);
    std::_Exit(session.result_code);
  });
  return QApplication::exec();
}
