// Entry point. A command line runs on the core alone (no Qt application, no platform
// plugin, so it works without a display); only a start without arguments opens windows.
#include <iostream>
#include <string>
#include <vector>

#include "gui/interactive_start.h"
#include "platform/env.h"
#include "platform/fatal.h"
#include "platform/instance_lock.h"
#include "shell/command_line.h"

int main(int argc, char** argv) {
  dn::install_out_of_memory_handler();
  dn::Env& env = dn::posix_env();
  const std::string lock_path = dn::default_lock_path(dn::kInstanceLockName);

  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) return dn::run_command_line(env, args, lock_path, std::cout, std::cerr);

  // The lock comes before Qt: a second instance touches no data; it only says why it ends.
  return dn::gui::start_interactive(argc, argv, env, lock_path);
}
