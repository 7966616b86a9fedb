#include "platform/messages.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace dn {

namespace {

// What the user does about damaged store files.
constexpr const char* kTestAndReorganise = "Bitte die Dateien testen und reorganisieren.";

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

const char* action(const Status& s) {
  const std::string& d = s.detail();
  if (d == "write" || d == "short write" || d == "truncate") return "Fehler beim Schreiben von";
  if (d == "read") return "Fehler beim Lesen von";
  if (d == "rename") return "Fehler beim Umbenennen von";
  if (d == "remove") return "Fehler beim Löschen von";
  return "Fehler beim Zugriff auf";
}

}  // namespace

std::string format_text(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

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

std::string unreadable_articles_text(std::int64_t count) {
  if (count <= 0) return {};
  return format_text(count == 1 ? "%lld Artikel konnte nicht gelesen werden. %s"
                                : "%lld Artikel konnten nicht gelesen werden. %s",
                     static_cast<long long>(count), kTestAndReorganise);
}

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
    case ErrorKind::no_space:
      if (s.detail() == "2 GB limit of the file format")
        return format_text("%s hat die größte mögliche Länge (2 GB) erreicht.", file);
      return format_text("%s %s: kein Platz mehr auf dem Datenträger.", action(s), file);
    case ErrorKind::damaged:
      return format_text("%s ist beschädigt. %s", file, kTestAndReorganise);
    case ErrorKind::bad_input:
      return format_text("Ungültige Eingabe: %s", file);
    case ErrorKind::cancelled:
      return "Abgebrochen.";
    case ErrorKind::io:
      break;
  }
  const char* why = errno_text(s.sys_errno());
  if (why) return format_text("%s %s: %s.", action(s), file, why);
  return format_text("%s %s.", action(s), file);
}

}  // namespace dn
