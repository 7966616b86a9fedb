/*
 * Dispatches a command line. A first argument that matches a row of kOptions runs that option on a
 * fresh Session, which is started first when the row sets uses_data. Anything else is parsed as
 * MODE PATH and, if import_mode_of accepts it, runs one unattended import. Both paths return an
 * int exit code, and start_on_data is the one place that turns a refused or failed start into
 * kExitStartFailed.
 */
#include "shell/command_line.h"

#include "platform/messages.h"

#include <array>

#include "platform/number_text.h"
#include "shell/command_options.h"

namespace dn {

namespace {

// The options of the command line.
constexpr std::array<CommandOption, 5> kOptions{{
    {"--export", true, option_export},
    {"--search", true, option_search},
    {"--test", true, option_test},
    {"--reorganise", true, option_reorganise},
    {"--help", false, option_help},
}};

const CommandOption* find_option(std::string_view name) {
  // Only arguments beginning with "--" are looked up. An unknown "--x" returns nullptr here and
  // falls through to the unattended parse, where import_mode_of rejects it and the run ends with
  // 0.
  if (!name.starts_with("--")) return nullptr;
  for (const CommandOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Starts a session on the data; nullopt when it is ready, else the exit code to end with
// (kExitStartFailed with the reason on `err`: a script must not take a refusal for success).
std::optional<int> start_on_data(Session& session, const std::string& lock_path,
                                 std::ostream& err) {
  switch (session.start(lock_path)) {
    case StartResult::second_instance:
    case StartResult::failed:
      err << session.failure_text() << '\n';
      return kExitStartFailed;
    case StartResult::ready:
      // A ready session may still report damage; it is printed, but it stops neither the option
      // nor the import.
      if (!session.damage_text().empty()) err << session.damage_text() << '\n';
      break;
  }
  return std::nullopt;
}

int run_option(const CommandOption& option, Env& env, const std::vector<std::string>& args,
               const std::string& lock_path, std::ostream& out, std::ostream& err) {
  Session session(env);
  if (option.uses_data) {
    if (std::optional<int> code = start_on_data(session, lock_path, err)) return *code;
  }
  // The option receives only the arguments after its own name. args is non-empty here because
  // run_command_line found the option in args[0].
  std::vector<std::string> rest(args.begin() + 1, args.end());
  return option.run(session, rest, out, err);
}

int run_unattended(Env& env, const UnattendedRequest& request, ImportMode mode,
                   const std::string& lock_path, std::ostream& err, const ImportRunner& import) {
  Session session(env);
  if (std::optional<int> code = start_on_data(session, lock_path, err)) return *code;
  session.load_currency();
  // The currency is noted before the import so that store_unattended_end writes WAEHRUNG only when
  // the import changed it.
  const std::int16_t currency_at_start = session.prices.data_currency;
  NullHost host;
  const ImportState end = import(session, mode, request.path, host);
  session.result_code = end.result_code;
  const std::string why = describe_import_end(end.result_code, end.failure, end.file);
  if (!why.empty()) err << why << '\n';
  Config config = session.config();
  Status s = config.store_unattended_end(currency_at_start, session.prices.data_currency);
  // A failed WAEHRUNG write is reported, but the import's result code stays the exit code.
  if (!s.ok()) {
    err << currency_not_saved_text(s) << '\n';
  }
  return session.result_code;  // int16_t widens with its sign
}

}  // namespace

UnattendedRequest parse_unattended(const std::vector<std::string>& args) {
  UnattendedRequest request;
  if (!args.empty()) read_leading_int(args[0], &request.mode);
  if (args.size() > 1) request.path = args[1];
  return request;
}

std::optional<ImportMode> import_mode_of(const UnattendedRequest& request) {
  // Example: mode 3 with a path gives ImportMode 3. Mode 5, mode 0, or mode 3 with no path give
  // nullopt.
  if (request.path.empty() || request.mode < 1 || request.mode > 4) return std::nullopt;
  return static_cast<ImportMode>(request.mode);
}

std::span<const CommandOption> command_options() {
  return kOptions;
}

int run_command_line(Env& env, const std::vector<std::string>& args, const std::string& lock_path,
                     std::ostream& out, std::ostream& err, const ImportRunner& import) {
  if (!args.empty()) {
    if (const CommandOption* option = find_option(args[0])) {
      return run_option(*option, env, args, lock_path, out, err);
    }
  }
  UnattendedRequest request = parse_unattended(args);
  std::optional<ImportMode> mode = import_mode_of(request);
  if (!mode) return 0;
  return run_unattended(env, request, *mode, lock_path, err, import);
}

}  // namespace dn
