// The interactive start: the Qt application with German standard texts, the main window
// placed from the configuration, the event loop, and the exit code.
//
// Threads: the GUI thread; call once per process.
#pragma once

#include "shell/startup.h"

namespace dn::gui {

// Runs the interactive part of the process for a session whose start() gave `start`. On
// `failed` or `second_instance` it shows session.failure_text() in a message box and
// returns kExitStartFailed without touching the data.
// Otherwise it reads WAEHRUNG and EURO, shows the main window where MAINX, MAINY, MAINDX
// and MAINDY say, runs until the window is closed and returns session.result_code.
int run_interactive(int& argc, char** argv, Session& session, StartResult start);

}  // namespace dn::gui
