// The process entry without any window: everything a non-empty command line asks for runs
// here, on the core alone, so it works on a machine with no display.
//
//   datanorm MODE PATH     one unattended import (mode 1 product groups, 2 discount
//                          groups, 3 articles, 4 prices); exit code = its result code
//   datanorm --NAME ...    a command-line option from the table command_options()
//
// Adding an option: write a function of the CommandOptionRun shape and add one row with its
// name to the table in command_line.cpp. An option that uses the data sets uses_data: the
// run then takes the instance lock and opens the stores first (a second instance, and a
// start that fails, print their sentence and end with kExitStartFailed before the option
// runs).
//
// Threads: one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"
#include "platform/host.h"
#include "shell/startup.h"
#include "shell/unattended_imports.h"

namespace dn {

// The pieces of an unattended command line: each argument is one piece (a quoted path may
// hold blanks). The first piece read as a decimal integer is the mode (no piece or no
// number: 0); the second is the path (none: empty); further pieces are ignored. The path
// is taken whole, whatever its length.
struct UnattendedRequest {
  std::int32_t mode = 0;
  std::string path;
};
UnattendedRequest parse_unattended(const std::vector<std::string>& args);

// The import the request names: modes 1-4 with a non-empty path; nothing otherwise.
std::optional<ImportMode> import_mode_of(const UnattendedRequest& request);

// Options get the started session (uses_data) or a session that was not started, the
// arguments after the option's name, and the streams for their output and messages.
// They return the exit code.
using CommandOptionRun = int (*)(Session& session, const std::vector<std::string>& args,
                                 std::ostream& out, std::ostream& err);
struct CommandOption {
  std::string_view name;  // with its leading "--"
  bool uses_data;
  CommandOptionRun run;
};
std::span<const CommandOption> command_options();

// How the unattended run starts an import; tests replace it.
using ImportRunner = std::function<ImportState(Session&, ImportMode, const std::string&, Host&)>;

// Runs a non-empty command line (program name excluded) and returns the exit code.
//
// A first argument that names an option runs that option. Otherwise the unattended run:
// a request that names no import (other mode, no path, no number; also an unknown option)
// ends at once with 0, touching nothing. An import request takes the lock at `lock_path`
// and opens the stores (another instance holding the lock, or a failure: the German
// sentence on `err`, exit code kExitStartFailed, nothing touched), runs `import` with a
// NullHost, stores WAEHRUNG when the import changed data_currency (a failing write is
// reported on `err` and does not change the exit code), and returns result_code
// sign-extended from 16 bits. An import that did not finish (1, 2, 4) says why in one line
// on `err`; nothing is printed on success.
int run_command_line(Env& env, const std::vector<std::string>& args, const std::string& lock_path,
                     std::ostream& out, std::ostream& err,
                     const ImportRunner& import = dispatch_unattended_import);

}  // namespace dn
