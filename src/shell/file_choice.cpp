/*
 * Supplies the import dialog's filter table and the table of file names a drop calls for, and
 * matches DOS patterns case-insensitively. import_filter_of turns an import command into a filter
 * index by its distance from command::import_articles. import_command_for_file cuts the directory
 * off the path and tries the drop rules in table order with matches_file_pattern.
 */
#include "shell/file_choice.h"

#include "shell/commands.h"

namespace dn {

namespace {

// import_filter_of gives a command's distance from command::import_articles as its index here, so
// this order and the numbering of the four commands must stay in step.
constexpr FileFilter kImportFilters[] = {
    {"Artikeldaten", "DATANORM*.0*"},
    {"Rabatts\u00e4tze", "DATANORM.RAB"},
    {"Warengruppen", "DATANORM.WRG"},
    {"Preise", "DATPREIS.0*"},
};

// What a dropped file's name calls for; the first pattern that matches decides.
struct DropRule {
  std::string_view pattern;
  int command;
};
// Drops use stricter patterns than the dialog: "DATANORM2.001" passes the filter "DATANORM*.0*"
// but matches no rule here.
constexpr DropRule kDropRules[] = {
    {"DATANORM.WRG", command::import_groups},
    {"DATANORM.RAB", command::import_discounts},
    {"DATPREIS.*", command::import_prices},
    {"DATANORM.0*", command::import_articles},
};

// Only ASCII letters fold, so a Windows-1252 letter such as "ä" matches only in the same case.
char fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::span<const FileFilter> import_filters() {
  return kImportFilters;
}

std::optional<int> import_filter_of(int command) {
  switch (command) {
    case command::import_articles:
    case command::import_discounts:
    case command::import_groups:
    case command::import_prices:
      // The four cases yield 0 to 3 only while these commands are numbered consecutively, starting
      // at import_articles.
      return command - command::import_articles;
    default:
      return std::nullopt;
  }
}

bool matches_file_pattern(std::string_view pattern, std::string_view name) {
  // Greedy matching with one back-tracking point: the last "*" seen.
  std::size_t p = 0, n = 0;
  std::size_t star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || fold(pattern[p]) == fold(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<int> import_command_for_file(std::string_view path) {
  // Only '/' separates directories; a path with backslashes is matched as a whole.
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const DropRule& rule : kDropRules) {
    if (matches_file_pattern(rule.pattern, name)) return rule.command;
  }
  return std::nullopt;
}

}  // namespace dn
