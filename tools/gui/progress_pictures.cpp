// progress_pictures: pictures of the progress displays while they run, for
// scripts/screenshot (under Xvfb): the dialog "DATANORM" in the middle of a real article
// import, and "PRINTDLG" in the middle of a real export, each taken at the first progress
// step at or past 50 %. Runs the main window on the data directory of the working directory
// (which must hold no data yet), as a user would: command, dialog, OK, Yes to the header
// question.
//
//   progress_pictures ARTICLE_FILE OUT_DIR     saves OUT_DIR/datanorm-laeuft.png and
//                                              OUT_DIR/printdlg.png
//
// Exit code 0 when both pictures were saved.
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "gui/import_dialogs.h"
#include "gui/main_window.h"
#include "gui/print_dialog.h"
#include "gui/progress_bar.h"
#include "platform/env.h"
#include "platform/instance_lock.h"
#include "shell/commands.h"

namespace {

// Saves the window of `widget` as it is on the screen now.
bool save_picture(QWidget* widget, const QString& path) {
  widget->repaint();
  const QPixmap picture = widget->screen()->grabWindow(widget->winId());
  return !picture.isNull() && picture.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: progress_pictures ARTICLE_FILE OUT_DIR\n");
    return 2;
  }
  ::alarm(300);
  const QString delivery = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  dn::Session session(dn::posix_env());
  if (session.start(dn::default_lock_path(dn::kInstanceLockName)) != dn::StartResult::ready) {
    std::fprintf(stderr, "progress_pictures: %s\n", session.failure_text().c_str());
    return 1;
  }
  QApplication app(argc, argv);
  session.load_currency();
  dn::gui::MainWindow window(session);
  window.place({0, 0, 410, 450});
  window.show();

  QString chosen = delivery;
  window.set_file_chooser([&](QWidget*, const dn::gui::FileRequest&) { return chosen; });
  int saved = 0;
  bool import_shot = false;
  bool export_shot = false;
  QPointer<QWidget> handled;
  QTimer user;
  user.setInterval(0);
  QObject::connect(&user, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box == handled) return;
      handled = box;
      QTimer::singleShot(0, box->button(QMessageBox::Yes), &QAbstractButton::click);
    } else if (auto* dialog = qobject_cast<dn::gui::ImportDialog*>(modal)) {
      if (!dialog->running()) {
        if (dialog == handled) return;
        handled = dialog;
        dialog->findChild<QLineEdit*>("supplierEdit")->setText("Elektro Nord GmbH");
        QTimer::singleShot(0, dialog, &QDialog::accept);
      } else if (!import_shot && dialog->bar()->percent() >= 50) {
        import_shot = true;
        saved += save_picture(dialog, out + "/datanorm-laeuft.png");
      }
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* print = qobject_cast<dn::gui::PrintDialog*>(w);
      if (print != nullptr && print->isVisible() && !export_shot && print->bar()->percent() >= 50) {
        export_shot = true;
        saved += save_picture(print, out + "/printdlg.png");
      }
    }
  });
  user.start();
  QTimer::singleShot(200, &window, [&] {
    window.run_command(dn::command::import_articles);
    chosen = out + "/.export.tmp.TXT";
    window.run_command(dn::command::export_selection);
    QFile::remove(chosen);
    window.close();
  });
  QApplication::exec();
  return saved == 2 ? 0 : 1;
}
