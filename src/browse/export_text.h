// The text pieces of the export file (TAB-separated, Windows-1252, lines ended by CR LF):
// the cleaning every text column goes through and the header line. The price columns are
// made by export_price_text (price_format.h).
//
// Pure functions; safe to call from any thread.
#pragma once

#include <string>
#include <string_view>

namespace dn {

// The middle dot of Windows-1252, written in place of every "." of a text column.
inline constexpr char kExportDot = '\xB7';

// Appends `field` cleaned for the export: each CR LF pair becomes two blanks, then each
// "." becomes kExportDot. A lone CR or LF and TAB characters pass unchanged.
void append_export_field(std::string& out, std::string_view field);

// The cleaned field as a string of its own.
std::string clean_export_field(std::string_view field);

// The export's first line: the sixteen column titles separated by TAB, cleaned like a
// field (so "Code Hauptwarengr." ends in kExportDot), then TAB CR LF.
std::string export_header_line();

}  // namespace dn
