// The German wording of failures, in one place. Stores and imports return a Status (kind,
// file, errno); this turns it into the sentence the user reads. All texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace dn {

inline constexpr const char* kCaption = "DATANORM Tessaro";

// A sentence naming what failed and the file, e.g.
// "Fehler beim Schreiben von /daten/ARTIKEL.DAT: kein Platz mehr auf dem Datenträger."
std::string describe_failure(const Status& status);

// The refusal of a second start while the program runs: on standard error for a command
// line, in a message box for an interactive start.
inline constexpr const char* kAlreadyRunningText =
    "Das Programm läuft bereits; ein zweiter Start ist nicht möglich.";

// The one line an unattended import leaves on standard error when it did not finish, for
// its result code: 1 cancelled; 2 `failure` names the input or store file that could not
// be opened, read or written, and why; 4 the input file `file` is not DATANORM 4.0. Empty
// for any other result code.
std::string describe_import_end(int result_code, const Status& failure, const std::string& file);

// What the user is told after a walk over the articles (stepping, search, export) had to
// pass over `count` articles whose record could not be read, e.g. "3 Artikel konnten nicht
// gelesen werden. Bitte die Dateien testen und reorganisieren."; empty when count <= 0.
// The window shows it once per walk in a message box, the command line on standard error.
std::string unreadable_articles_text(std::int64_t count);

// printf-style formatting into a std::string (for the fixed message texts with %s, %d).
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace dn
