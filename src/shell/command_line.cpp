#include "shell/command_line.h"

#include <array>

#include "platform/number_text.h"

namespace dn {

namespace {

// The options of the command line; none yet.
constexpr std::array<CommandOption, 0> kOptions{};

const CommandOption* find_option(std::string_view name) {
  if (!name.starts_with("--")) return nullptr;
  for (const CommandOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

int run_option(const CommandOption& option, Env& env, const std::vector<std::string>& args,
               const std::string& lock_path, std::ostream& out, std::ostream& err) {
  Session session(env);
  if (option.uses_data) {
    switch (session.start(lock_path)) {
      case StartResult::second_instance:
        return 0;
      case StartResult::failed:
        err << session.failure_text() << '\n';
        return kExitStartFailed;
      case StartResult::ready:
        break;
    }
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  return option.run(session, rest, out, err);
}

int run_unattended(Env& env, const UnattendedRequest& request, ImportMode mode,
                   const std::string& lock_path, std::ostream& err, const ImportRunner& import) {
  Session session(env);
  switch (session.start(lock_path)) {
    case StartResult::second_instance:
      return 0;
    case StartResult::failed:
      err << session.failure_text() << '\n';
      return kExitStartFailed;
    case StartResult::ready:
      break;
  }
  session.load_currency();
  const std::int16_t currency_at_start = session.prices.data_currency;
  NullHost host;
  session.result_code = import(session, mode, request.path, host);
  Config config = session.config();
  Status s = config.store_unattended_end(currency_at_start, session.prices.data_currency);
  if (!s.ok()) {
    err << "Die W\u00e4hrung konnte nicht gespeichert werden. " << file_failure_text(s) << '\n';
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
