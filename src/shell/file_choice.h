// The file choices of the main window, as data and decisions without a window: the filters
// of the imports' open-file dialog and which one each command preselects, the export's
// save dialog, the import a file dropped on the window calls for, and the matching of file
// names against the filters' patterns.
//
// DOS patterns match without regard to upper and lower case, as on the systems the
// deliveries come from: "DATANORM.0*" finds "datanorm.001" as well as "DATANORM.001".
//
// Threads: constant tables and pure functions; any thread.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace dn {

struct FileFilter {
  std::string_view name;     // UTF-8, as the filter list shows it: "Artikeldaten"
  std::string_view pattern;  // "DATANORM*.0*"
};

// The title of the imports' open-file dialog.
inline constexpr std::string_view kImportChoiceTitle = "DATANORM Tessaro einlesen";

// "Artikeldaten", "Rabattsätze", "Warengruppen", "Preise", in this order.
std::span<const FileFilter> import_filters();

// The filter an import command preselects (its index in import_filters()): command::
// import_articles 0, import_discounts 1, import_groups 2, import_prices 3. Other
// commands: nothing.
std::optional<int> import_filter_of(int command);

// The export's save dialog: title, its one filter "Tabelle" for "*.TXT", and the extension
// a name typed without one gets.
inline constexpr std::string_view kExportChoiceTitle = "Auswahl als TAB-getrennte Zeilen speichern";
inline constexpr FileFilter kExportFilter{"Tabelle", "*.TXT"};
inline constexpr std::string_view kExportDefaultExtension = "TXT";

// Whether `file_name` (no directory) matches the DOS pattern: "*" any run of characters,
// "?" any one character, everything else itself without regard to case (ASCII letters).
bool matches_file_pattern(std::string_view pattern, std::string_view file_name);

// The import command a file dropped on the window calls for, by its name (the directory
// does not count): "DATANORM.WRG" product groups, "DATANORM.RAB" discount groups,
// "DATPREIS.*" prices, "DATANORM.0*" articles; any case. Other names: nothing.
std::optional<int> import_command_for_file(std::string_view path);

}  // namespace dn
