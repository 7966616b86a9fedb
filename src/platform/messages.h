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

// A failure of an operation that has its own sentence: the sentence, then on a line of its
// own describe_failure(failure) when the failure is not ok.
std::string with_failure(const char* text, const Status& failure);

// Memory ran out: the program ends with this.
inline constexpr const char* kOutOfMemoryText =
    "Zu wenig Speicher !\nProgramm muß abgebrochen werden.";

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
// The copper price of the copper dialog could not be stored.
std::string copper_price_not_saved_text(const Status& failure);
// The data currency could not be stored at the end of an unattended import.
std::string currency_not_saved_text(const Status& failure);

// ---------------------------------------------------------------- imports

// The one line an unattended import leaves on standard error when it did not finish, for
// its result code: 1 cancelled; 2 `failure` names the input or store file that could not
// be opened, read or written, and why; 4 the input file `file` is not DATANORM 4.0. Empty
// for any other result code.
std::string describe_import_end(int result_code, const Status& failure, const std::string& file);

// The caption of the header question; the question is the header's three texts, one a
// line, followed by kHeaderQuestionEnd.
inline constexpr const char* kHeaderCaption = "Datei Info";
inline constexpr const char* kHeaderQuestionEnd = "\n\nDiese Daten einlesen ?";

// An input file of another version than 4.0 (shown, the import then ends).
inline constexpr const char* kWrongVersionText =
    "Diese Datanormdatei hat nicht die Versionsnummer 4.0\n"
    "Bitte vor dem Laden nach 4.0 konvertieren.";

// The discount index could not be opened again after the import replaced it.
inline constexpr const char* kDiscountIndexNotOpenedText = "RABATT.IDX kann nicht geöffnet werden.";

// A "B" record with code N names an article (its number in UTF-8) that is not stored.
std::string missing_article_text(const std::string& number);

// ---------------------------------------------------------------- browsing and export

// What the user is told after a walk over the articles (stepping, search, export) had to
// pass over `count` articles whose record could not be read, e.g. "3 Artikel konnten nicht
// gelesen werden. Bitte die Dateien testen und reorganisieren."; empty when count <= 0.
// The window shows it once per walk in a message box, the command line on standard error.
std::string unreadable_articles_text(std::int64_t count);

// The line under a search's hits: their number, or that the list is full and more articles
// would match.
std::string search_result_text(bool limit_reached, std::size_t hits);
// A search that found nothing (command line).
inline constexpr const char* kNothingFoundText = "Artikel nicht gefunden!";

// A selection that no article matches (the pane keeps its article).
inline constexpr const char* kSelectionNotFoundText = "Nicht gefunden!";

// The question before the current article is deleted.
inline constexpr const char* kDeleteArticleQuestion = "Artikel wirklich löschen?";
// A new article when the store holds as many as it may.
inline constexpr const char* kNoMoreArticlesText =
    "Es lassen sich keine weiteren Artikel mehr eingeben!";
// A hand edit could not be written to the article store.
std::string article_not_saved_text(const Status& failure);
std::string article_not_deleted_text(const Status& failure);
// A typed character (UTF-8) that the stores' code page Windows-1252 lacks.
std::string missing_character_text(const std::string& character);
// A typed price (UTF-8, as typed) beyond what a stored price holds.
std::string price_out_of_range_text(const std::string& entry);

// The export file could not be created or written.
std::string export_failed_text(const Status& failure);

// ---------------------------------------------------------------- deleting all data, index listings

// The question before every store is emptied.
inline constexpr const char* kDeleteAllQuestion =
    "Wollen Sie wirklich alle\nmomentan eingelesenen Daten löschen?";
// Emptying the stores failed part-way.
std::string delete_all_failed_text(const Status& failure);
// The index listings could not be written.
std::string index_listings_failed_text(const Status& failure);
// The index listings were written, e.g. "Die Indexlisten TEXTIDX und ARTIDX stehen im
// Datenverzeichnis."
std::string index_listings_written_text(const char* text_listing, const char* article_listing);

// ---------------------------------------------------------------- reorganisation

// The questions before a reorganisation started from the menu.
inline constexpr const char* kReorganiseArticlesQuestion =
    "Wollen Sie wirklich alle Artikel reorganisieren ?\n Bitte immer erst eine Datensicherung "
    "machen !";
inline constexpr const char* kReorganiseTextsQuestion =
    "Wollen Sie wirklich alle Texte reorganisieren ?\n Bitte immer erst eine Datensicherung "
    "machen !";
// An entry whose record has another key (%s the entry's key, %s the record's), and an entry
// without its record (%s its key): the article or text is not copied.
inline constexpr const char* kArticleMismatchFormat = "Artikel %s bzw.\n%s wird nicht übernommen !";
inline constexpr const char* kArticleMissingFormat = "Artikel %s nicht vorhanden !";
inline constexpr const char* kTextMismatchFormat = "Text %s bzw.\n%s wird nicht übernommen !";
inline constexpr const char* kTextMissingFormat = "Text %s nicht vorhanden !";
// The copy could not be written (with_failure adds why), or not put in place.
inline constexpr const char* kCopyNotCreatedText = "Kopie konnte nicht erstellt werden !";
inline constexpr const char* kCopyNotOpenedText = "Kopie konnte nicht geöffnet werden !";
// The copy is half put in place: the next start finishes the swap.
inline constexpr const char* kSwapPendingText =
    "Kopie konnte nicht geöffnet werden !\nDie Dateien werden beim nächsten Start "
    "fertig ersetzt; bis dahin bitte nicht weiterarbeiten.";
// Behind the sentence on a damaged index header: the copy takes what it can read.
inline constexpr const char* kReadableEntriesTakenText = "Die lesbaren Einträge werden übernommen.";
// The index copy did not fit into memory.
inline constexpr const char* kTooLittleMemoryText = "Zu wenig Speicher !";

// ---------------------------------------------------------------- store test

// The index `index_name` ends `missing` entries before its header says.
std::string missing_entries_text(const char* index_name, std::int64_t missing);
// The index `index_name` is too short for its header.
std::string header_missing_text(const char* index_name);
// The header of `index_name` (`header`, below -1) does not fit the file, which holds
// `entries` whole entries.
std::string header_mismatch_text(const char* index_name, std::int32_t header, std::int64_t entries);
// What mends a store whose index is damaged, behind the sentence on the damage (the store
// test) or behind the index's name (the start).
inline constexpr const char* kReorganiseArticlesAdvice = "Bitte die Artikel reorganisieren.";
inline constexpr const char* kReorganiseTextsAdvice = "Bitte die Texte reorganisieren.";
inline constexpr const char* kImportGroupsAgainAdvice = "Bitte die Warengruppen neu einlesen.";
inline constexpr const char* kImportDiscountsAgainAdvice = "Bitte die Rabattgruppen neu einlesen.";
// `file` was found damaged at the start, and `advice` says what mends it (describe_failure
// says "Bitte die Dateien testen und reorganisieren.").
std::string damaged_index_text(const std::string& file, const char* advice);

// An entry whose record cannot be read or has another key (%s the entry's key).
inline constexpr const char* kArticleProblemFormat = "Probleme mit Artikel Nr: %s";
inline constexpr const char* kTextProblemFormat = "Probleme mit Text Nr: %s";
inline constexpr const char* kGroupProblemFormat = "Probleme mit Warengruppe Nr: %s";
inline constexpr const char* kDiscountProblemFormat = "Probleme mit Rabattgruppe Nr: %s";
// The end of the store test.
inline constexpr const char* kTestFinishedText = "Test beendet !";

// ---------------------------------------------------------------- command line

// The help of the command line (--help, and after a wrong call): lines with their line ends.
extern const char* const kUsageText;
// An argument the command line does not know, and a --select with an unknown field.
std::string unknown_argument_text(const std::string& argument);
std::string unknown_field_text(const std::string& selection);
inline constexpr const char* kExportFileMissingText = "Bitte die Exportdatei angeben.";
inline constexpr const char* kSearchTermMissingText = "Bitte einen Suchbegriff angeben.";
inline constexpr const char* kReorganiseWhatText =
    "Bitte angeben, was reorganisiert wird: --reorganise artikel oder --reorganise texte.";

// printf-style formatting into a std::string (for the fixed message texts with %s, %d).
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace dn
