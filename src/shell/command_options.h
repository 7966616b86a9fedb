// The command-line options for scripts (no window, no display needed):
//
//   datanorm --export FILE [--select FIELD=PATTERN ...]
//   datanorm --search TERM [--alle] [--warengruppen] [--langtext]
//   datanorm --test
//   datanorm --reorganise artikel|texte
//   datanorm --help
//
// Each works on the data directory of the working directory with the price settings of
// DATANORM.INI, writes its messages to `err` in German and returns 0 on success, 1 when
// damage was found or the operation failed. --export and --search also end with 1 when
// articles could not be read (saying how many); the export file still holds every
// readable article of the selection, the search lists every readable match.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "shell/startup.h"

namespace dn {

int option_export(Session& session, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err);
int option_search(Session& session, const std::vector<std::string>& args, std::ostream& out,
                  std::ostream& err);
int option_test(Session& session, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err);
int option_reorganise(Session& session, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);
int option_help(Session& session, const std::vector<std::string>& args, std::ostream& out,
                std::ostream& err);

// The short German usage text of --help.
const char* usage_text();

}  // namespace dn
