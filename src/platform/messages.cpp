/*
 * Builds the German sentences the program shows, mostly by filling printf-style templates through
 * format_text. describe_failure is the hub. It words a Status by its kind. For io failures it
 * combines the operation's verb phrase from action with the errno reason from errno_text. Most
 * *_not_saved_text and *_failed_text functions put a situation sentence before that description on
 * the same line. with_failure instead puts it on a line of its own, and only when the status is
 * not ok.
 */
#include "platform/messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace dn {

namespace {

// What the user does about damaged store files.
constexpr const char* kTestAndReorganise = "Bitte die Dateien testen und reorganisieren.";

// Maps an errno value to a German reason and groups codes the user cannot tell apart, e.g. EACCES
// and EPERM both read as access denied. Any other value, 0 included, gives nullptr, and
// describe_failure then ends its sentence after the file name.
const char* errno_text(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
      return "Zugriff verweigert";
    case EROFS:
      return "der Datenträger ist schreibgeschützt";
    case ENOSPC:
    case EDQUOT:
      return "kein Platz mehr auf dem Datenträger";
    case EFBIG:
      return "die Datei ist zu groß";
    case EIO:
      return "Ein-/Ausgabefehler des Datenträgers";
    case EISDIR:
      return "ein Verzeichnis, keine Datei";
    case ENOTDIR:
    case ENOENT:
      return "Datei oder Verzeichnis nicht vorhanden";
    default:
      return nullptr;
  }
}

// The verb phrase that opens a failure sentence, chosen by the operation. truncate shares the
// write wording, and access, open, sync, stat and lock use the generic "Zugriff auf" phrase.
const char* action(Operation op) {
  switch (op) {
    case Operation::write:
    case Operation::truncate:
      return "Fehler beim Schreiben von";
    case Operation::read:
      return "Fehler beim Lesen von";
    case Operation::rename:
      return "Fehler beim Umbenennen von";
    case Operation::remove:
      return "Fehler beim Löschen von";
    case Operation::access:
    case Operation::open:
    case Operation::sync:
    case Operation::stat:
    case Operation::lock:
      break;
  }
  // Also reached for a value outside the listed enumerators, so a phrase is returned in every
  // case.
  return "Fehler beim Zugriff auf";
}

}  // namespace

// Formats in two passes: the first vsnprintf only measures the length, then the string is sized to
// exactly that and the second pass fills it.
std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // The measuring call consumes its va_list, so it works on a copy and the original stays usable
  // for the second call.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // A negative n (an encoding error) or zero gives an empty string, and the filling pass is
  // skipped.
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // size() + 1 lets vsnprintf put its terminating NUL into the slot std::string keeps after its
  // last character. For example, n = 5 gives a string of size 5 and a buffer limit of 6.
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

// Result 2 prefers the Status' own description when it carries a failure. Only for an ok Status
// does it fall back to the generic sentence with the input file name. Codes 1 and 4 ignore the
// Status, and 0 or any other code gives an empty string.
std::string describe_import_end(int result_code, const Status& failure, const std::string& file) {
  switch (result_code) {
    case 1:
      return format_text("Das Einlesen von %s wurde abgebrochen.", file.c_str());
    case 2:
      if (!failure.ok()) return describe_failure(failure);
      return format_text("%s konnte nicht eingelesen werden.", file.c_str());
    case 4:
      return format_text(
          "%s hat nicht die Versionsnummer 4.0; bitte vor dem Laden nach 4.0 konvertieren.",
          file.c_str());
    default:
      return {};
  }
}

// Picks singular or plural by count and always appends the test-and-reorganise advice. For
// example, count 3 gives "3 Artikel konnten nicht gelesen werden." followed by that advice.
std::string unreadable_articles_text(std::int64_t count) {
  if (count <= 0) return {};
  // The cast to long long matches %lld however std::int64_t is defined.
  return format_text(count == 1 ? "%lld Artikel konnte nicht gelesen werden. %s"
                                : "%lld Artikel konnten nicht gelesen werden. %s",
                     static_cast<long long>(count), kTestAndReorganise);
}

// Kinds with their own wording return early. Of those, only no_space names the operation, and
// cancelled is the one sentence without the file name.
std::string describe_failure(const Status& s) {
  const char* file = s.file().c_str();
  switch (s.kind()) {
    case ErrorKind::ok:
      return {};
    case ErrorKind::not_found:
      return format_text("%s ist nicht vorhanden.", file);
    case ErrorKind::busy:
      return format_text(
          "%s ist von einem anderen Programm gesperrt und kann nicht geöffnet werden.", file);
    case ErrorKind::too_large:
      return format_text("%s hat die größte mögliche Länge (2 GB) erreicht.", file);
    case ErrorKind::no_space:
      return format_text("%s %s: kein Platz mehr auf dem Datenträger.", action(s.operation()),
                         file);
    case ErrorKind::damaged:
      return format_text("%s ist beschädigt. %s", file, kTestAndReorganise);
    case ErrorKind::bad_input:
      return format_text("Ungültige Eingabe: %s", file);
    case ErrorKind::cancelled:
      return "Abgebrochen.";
    // io has no wording of its own and continues to the generic sentence below, as does any value
    // not listed.
    case ErrorKind::io:
      break;
  }
  // With a known errno the reason follows a colon, e.g. a write with ENOSPC reads "Fehler beim
  // Schreiben von X: kein Platz mehr auf dem Datenträger."; otherwise the sentence ends after the
  // file name.
  const char* why = errno_text(s.sys_errno());
  if (why) return format_text("%s %s: %s.", action(s.operation()), file, why);
  return format_text("%s %s.", action(s.operation()), file);
}

// Built by concatenation rather than format_text, so a '%' in the path is shown as it is.
std::string lock_file_failed_text(const std::string& lock_path) {
  return "Die Sperrdatei " + lock_path +
         " kann nicht angelegt werden; das Programm wird nicht gestartet.";
}

// The situation sentence comes first and the failure description follows on the same line, after a
// space. An ok failure contributes an empty description.
std::string settings_not_saved_text(const Status& failure) {
  return "Die Einstellungen konnten nicht gespeichert werden. " + describe_failure(failure);
}

std::string copper_price_not_saved_text(const Status& failure) {
  return "Der Kupferpreis konnte nicht gespeichert werden. " + describe_failure(failure);
}

std::string currency_not_saved_text(const Status& failure) {
  return "Die Währung konnte nicht gespeichert werden. " + describe_failure(failure);
}

// The embedded line ends put the article number on a line of its own.
std::string missing_article_text(const std::string& number) {
  return format_text("Artikel %s\nist noch nicht angelegt !\nB-Eintrag wird nicht übernommen.",
                     number.c_str());
}

// Goes through with_failure, so unlike the save texts the reason stands on a separate line and is
// left out for an ok status.
std::string export_failed_text(const Status& failure) {
  return with_failure("Fehler beim Schreiben der Exportdatei !", failure);
}

std::string missing_entries_text(const char* index_name, std::int64_t missing) {
  return format_text("%s ist beschädigt: es fehlen %lld Einträge.", index_name,
                     static_cast<long long>(missing));
}

std::string header_missing_text(const char* index_name) {
  return format_text("%s ist beschädigt: der Kopf fehlt.", index_name);
}

// header is cast to int for %d and entries to long long for %lld, so the arguments match the
// format on any platform.
std::string header_mismatch_text(const char* index_name, std::int32_t header,
                                 std::int64_t entries) {
  return format_text("%s ist beschädigt: der Kopf (%d) passt nicht zur Datei (Einträge: %lld).",
                     index_name, static_cast<int>(header), static_cast<long long>(entries));
}

std::string damaged_index_text(const std::string& file, const char* advice) {
  return format_text("%s ist beschädigt. %s", file.c_str(), advice);
}

// An ok status returns the text unchanged; otherwise a line end separates the fixed sentence from
// the reason.
std::string with_failure(const char* text, const Status& failure) {
  std::string out = text;
  if (!failure.ok()) out += "\n" + describe_failure(failure);
  return out;
}

std::string article_not_saved_text(const Status& failure) {
  return "Der Artikel konnte nicht gespeichert werden. " + describe_failure(failure);
}

std::string delete_all_failed_text(const Status& failure) {
  return "Die Daten konnten nicht vollständig gelöscht werden. " + describe_failure(failure);
}

std::string index_listings_failed_text(const Status& failure) {
  return "Die Indexlisten konnten nicht geschrieben werden. " + describe_failure(failure);
}

std::string index_listings_written_text(const char* text_listing, const char* article_listing) {
  return format_text("Die Indexlisten %s und %s stehen im Datenverzeichnis.", text_listing,
                     article_listing);
}

std::string article_not_deleted_text(const Status& failure) {
  return "Der Artikel konnte nicht gelöscht werden. " + describe_failure(failure);
}

// The character's bytes are inserted unchanged as UTF-8, between German quotation marks.
std::string missing_character_text(const std::string& character) {
  return format_text(
      "Das Zeichen „%s“ gibt es im Zeichensatz der Artikeldaten (Windows-1252) "
      "nicht. Bitte geben Sie den Text ohne dieses Zeichen ein.",
      character.c_str());
}

std::string price_out_of_range_text(const std::string& entry) {
  return format_text(
      "Der Preis „%s“ lässt sich nicht speichern: erlaubt sind Beträge bis "
      "21474836.47.",
      entry.c_str());
}

// A full list reports no count at all; otherwise hits is cast to int to match %d.
std::string search_result_text(bool limit_reached, std::size_t hits) {
  if (limit_reached) return "ACHTUNG! Noch weitere Artikel vorhanden";
  return format_text("%d Artikel gefunden", static_cast<int>(hits));
}

// The import result codes listed here (1, 2 and 4) are the ones describe_import_end has a sentence
// for.
const char* const kUsageText =
    "Aufruf:\n"
    "  datanorm                      Programm mit Fenster starten\n"
    "  datanorm MODUS DATEI          DATANORM-Datei ohne Fenster einlesen\n"
    "                                (1 Warengruppen, 2 Rabattgruppen, 3 Artikel, 4 Preise;\n"
    "                                Rückgabe 0 fertig, 1 abgebrochen, 2 Datei nicht\n"
    "                                gelesen, 4 nicht DATANORM 4.0)\n"
    "  datanorm --export DATEI [--select FELD=MUSTER ...]\n"
    "                                Auswahl als TAB-getrennten Text exportieren\n"
    "                                (FELD: nummer, type, text1, text2, lieferant;\n"
    "                                MUSTER: abc enthält abc, #abc enthält abc nicht)\n"
    "  datanorm --search BEGRIFF [--alle] [--warengruppen] [--langtext]\n"
    "                                Artikel suchen und die Trefferliste ausgeben\n"
    "  datanorm --test                alle Dateien prüfen (Artikel, Texte,\n"
    "                                Warengruppen, Rabattgruppen)\n"
    "  datanorm --reorganise artikel|texte\n"
    "                                Artikel- oder Textdateien reorganisieren\n"
    "  datanorm --help                diese Hilfe\n"
    "Die Daten liegen im aktuellen Verzeichnis. Rückgabe der Optionen: 0 in Ordnung,\n"
    "1 Fehler oder beschädigte Einträge gefunden.\n";

// Concatenation keeps any '%' in the argument literal, since the text never passes through
// format_text.
std::string unknown_argument_text(const std::string& argument) {
  return "Unbekannte Angabe: " + argument;
}

std::string unknown_field_text(const std::string& selection) {
  return "Unbekanntes Feld in --select " + selection +
         " (erlaubt: nummer, type, text1, text2, lieferant).";
}

}  // namespace dn
