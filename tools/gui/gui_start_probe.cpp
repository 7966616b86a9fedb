// gui_start_probe: the interactive start of the program, ended the moment the pane has
// painted its first article. scripts/bench runs it through `bench_ops run` (offscreen, in
// a data directory) for the gui-start line: process start until the first article is on
// the screen. Exit code 0 when the article was painted, 1 when the start failed; after 60
// seconds without a painted article SIGALRM ends it.
#include <unistd.h>

#include <QTimer>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "gui/interactive_start.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/instance_lock.h"

int main(int argc, char** argv) {
  dn::install_out_of_memory_handler();
  dn::gui::StartHooks hooks;
  hooks.first_article_painted = [] {
    // The paint pass that painted the pane ends first, then the process, without the
    // clean-up a closing window does (saving the configuration is no part of the start).
    QTimer::singleShot(0, [] {
      std::fflush(nullptr);
      std::_Exit(0);
    });
  };
  ::alarm(60);
  // The platform's remarks (the offscreen one has a few) are no part of the measurement.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  dn::gui::start_interactive(argc, argv, dn::posix_env(),
                             dn::default_lock_path(dn::kInstanceLockName), hooks);
  return 1;
}
