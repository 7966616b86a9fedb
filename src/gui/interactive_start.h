// The interactive start: the Qt application with German standard texts, the main window
// placed from the configuration, the about box, the event loop, and the exit code.
//
// Threads: the GUI thread; call once per process.
#pragma once

#include <functional>
#include <string>

#include <QTranslator>

#include "platform/env.h"
#include "shell/startup.h"

namespace dn::gui {

// Loads Qt's own German texts (the standard buttons "Ja", "Nein", "Abbrechen", the file
// dialog) into `translator` and installs it in the application. False when the translation
// is not installed on this machine (the texts stay English).
bool install_german_texts(QTranslator& translator);

// Observers of the start, for measuring it (tools/gui_start_probe).
struct StartHooks {
  // Runs once, when the pane has painted the first article.
  std::function<void()> first_article_painted;
};

// Runs the interactive part of the process for a session whose start() gave `start`. On
// `failed` or `second_instance` it shows session.failure_text() in a message box and
// returns kExitStartFailed without touching the data.
// Otherwise it reads WAEHRUNG and EURO, shows the main window where MAINX, MAINY, MAINDX
// and MAINDY say, opens the about box, runs until the window is closed and returns
// session.result_code.
int run_interactive(int& argc, char** argv, Session& session, StartResult start,
                    const StartHooks& hooks = {});

// The whole interactive process after the command line was found empty: takes the
// instance lock at `lock_path`, opens the data of the working directory (Session::start)
// and runs run_interactive.
int start_interactive(int& argc, char** argv, Env& env, const std::string& lock_path,
                      const StartHooks& hooks = {});

}  // namespace dn::gui
