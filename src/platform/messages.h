// Every sentence the program says to the user, in one catalogue: the window, the command
// line and the unattended run take their German text from here, so the same event reads the
// same everywhere. All texts are UTF-8 and end without a line end; the caller adds the line
// end of standard error or shows the text in a message box under kCaption.
//
// Failures arrive as a Status (status.h); describe_failure words them by kind, operation and
// errno, never by the English detail. Texts that add a situation to a failure ("Die
// Einstellungen konnten nicht gespeichert werden. ...") are functions of that Status.
//
// To add a sentence: a constant when it is fixed, else a function that takes the values it
// names; and a row in tests/platform/messages_test.cpp with its German text.
//
// Threads: plain functions of their arguments.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace dn {

// The caption of every message box and of the main window.
inline constexpr const char* kCaption = "DATANORM Tessaro";

// ---------------------------------------------------------------- failures

// A sentence naming what failed and the file, e.g.
// "Fehler beim Schreiben von /daten/ARTIKEL.DAT: kein Platz mehr auf dem Datenträger."
// Empty for an ok status.
std::string describe_failure(const Status& status);

// ---------------------------------------------------------------- start

// The refusal of a second start while the program runs: on standard error for a command
// line, in a message box for an interactive start.
inline constexpr const char* kAlreadyRunningText =
    "Das Programm läuft bereits; ein zweiter Start ist nicht möglich.";

// The lock file of the data directory could not be created or locked.
std::string lock_file_failed_text(const std::string& lock_path);

// The working directory (the data directory) cannot be used.
inline constexpr const char* kWorkingDirectoryText = "Das Arbeitsverzeichnis ist nicht zugänglich.";

// ---------------------------------------------------------------- settings

// The settings of the window (position, currency) could not be stored at its end.
std::string settings_not_saved_text(const Status& failure);
// The data currency could not be stored at the end of an unattended import.
std::string currency_not_saved_text(const Status& failure);

// ---------------------------------------------------------------- imports

// The one line an unattended import leaves on standard error when it did not finish, for
// its result code: 1 cancelled; 2 `failure` names the input or store file that could not
// be opened, read or written, and why; 4 the input file `file` is not DATANORM 4.0. Empty
// for any other result code.
std::string describe_import_end(int result_code, const Status& failure, const std::string& file);

// A "B" record with code N names an article (its number in UTF-8) that is not stored.
std::string missing_article_text(const std::string& number);

// ---------------------------------------------------------------- browsing and export

// What the user is told after a walk over the articles (stepping, search, export) had to
// pass over `count` articles whose record could not be read, e.g. "3 Artikel konnten nicht
// gelesen werden. Bitte die Dateien testen und reorganisieren."; empty when count <= 0.
// The window shows it once per walk in a message box, the command line on standard error.
std::string unreadable_articles_text(std::int64_t count);

// The export file could not be created or written.
std::string export_failed_text(const Status& failure);

// ---------------------------------------------------------------- store test

// The index `index_name` ends `missing` entries before its header says.
std::string missing_entries_text(const char* index_name, std::int64_t missing);

// printf-style formatting into a std::string (for the fixed message texts with %s, %d).
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace dn
