/*
 * Tests the German texts the user sees: describe_failure, which turns a Status into one sentence,
 * and the catalogue of fixed sentences and functions that wrap a failure, name or number. It also
 * tests the command-line help. Every case compares the exact string, so any change of wording has
 * to be made in these cases too.
 */
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace dn {
namespace {

// The German text of every kind of failure, by kind, operation and errno. The detail is for
// logs and never changes the wording.
TEST(Messages, EachFailureReadsAsTheUserSeesIt) {
  // The path appears in the sentences exactly as given.
  const std::string f = "/d/ARTIKEL.DAT";
  // The rows show the rules: a default Status gives an empty string, and for not_found, busy,
  // no_space, too_large, damaged, bad_input and cancelled the kind alone picks the sentence.
  // no_space is named even with errno 0, and damaged always adds the advice to test and
  // reorganise.
  struct Case {
    Status status;
    // For io errors the operation picks the verb: read is Lesen, truncate is Schreiben, rename
    // Umbenennen, remove Löschen, and open, stat, lock and sync read as Zugriff auf. The errno
    // adds the reason, and an errno without its own words, or a detail string instead of an
    // operation, ends the sentence after the path.
    const char* text;
  } cases[] = {
      {Status(), ""},
      {Status::error(ErrorKind::not_found, f, ENOENT, Operation::open),
       "/d/ARTIKEL.DAT ist nicht vorhanden."},
      {Status::error(ErrorKind::busy, f, EAGAIN, Operation::open),
       "/d/ARTIKEL.DAT ist von einem anderen Programm gesperrt und kann nicht ge\u00f6ffnet "
       "werden."},
      {Status::error(ErrorKind::no_space, f, ENOSPC, Operation::write, "write"),
       "Fehler beim Schreiben von /d/ARTIKEL.DAT: kein Platz mehr auf dem Datentr\u00e4ger."},
      {Status::error(ErrorKind::no_space, f, 0, Operation::write, "short write"),
       "Fehler beim Schreiben von /d/ARTIKEL.DAT: kein Platz mehr auf dem Datentr\u00e4ger."},
      {Status::error(ErrorKind::no_space, f, ENOSPC, Operation::sync),
       "Fehler beim Zugriff auf /d/ARTIKEL.DAT: kein Platz mehr auf dem Datentr\u00e4ger."},
      {Status::error(ErrorKind::too_large, f, 0, Operation::write, "2 GB limit"),
       "/d/ARTIKEL.DAT hat die gr\u00f6\u00dfte m\u00f6gliche L\u00e4nge (2 GB) erreicht."},
      {Status::error(ErrorKind::damaged, f, 0, "negative offset"),
       "/d/ARTIKEL.DAT ist besch\u00e4digt. Bitte die Dateien testen und reorganisieren."},
      {Status::error(ErrorKind::bad_input, "x=1"), "Ung\u00fcltige Eingabe: x=1"},
      {Status::error(ErrorKind::cancelled, f), "Abgebrochen."},
      // Input and output errors: the verb of the operation, then the reason of the errno.
      {Status::error(ErrorKind::io, f, EIO, Operation::read),
       "Fehler beim Lesen von /d/ARTIKEL.DAT: Ein-/Ausgabefehler des Datentr\u00e4gers."},
      {Status::error(ErrorKind::io, f, EACCES, Operation::truncate),
       "Fehler beim Schreiben von /d/ARTIKEL.DAT: Zugriff verweigert."},
      {Status::error(ErrorKind::io, f, EROFS, Operation::rename),
       "Fehler beim Umbenennen von /d/ARTIKEL.DAT: der Datentr\u00e4ger ist "
       "schreibgesch\u00fctzt."},
      {Status::error(ErrorKind::io, f, EPERM, Operation::remove),
       "Fehler beim L\u00f6schen von /d/ARTIKEL.DAT: Zugriff verweigert."},
      {Status::error(ErrorKind::io, f, EISDIR, Operation::open),
       "Fehler beim Zugriff auf /d/ARTIKEL.DAT: ein Verzeichnis, keine Datei."},
      {Status::error(ErrorKind::io, f, ENOTDIR, Operation::stat),
       "Fehler beim Zugriff auf /d/ARTIKEL.DAT: Datei oder Verzeichnis nicht vorhanden."},
      {Status::error(ErrorKind::io, f, EFBIG, Operation::lock),
       "Fehler beim Zugriff auf /d/ARTIKEL.DAT: die Datei ist zu gro\u00df."},
      {Status::error(ErrorKind::io, f, EMLINK, Operation::sync),
       "Fehler beim Zugriff auf /d/ARTIKEL.DAT."},  // an errno without words of its own
      {Status::error(ErrorKind::io, f, 0, "read"), "Fehler beim Zugriff auf /d/ARTIKEL.DAT."},
  };
  for (const Case& c : cases) {
    // When a case fails, the trace shows the status in its log form.
    SCOPED_TRACE(c.status.to_string());
    EXPECT_EQ(describe_failure(c.status), c.text);
  }
}

// The sentences that put a situation around a failure, or stand alone.
TEST(Messages, EachSentenceOfTheCatalogue) {
  // A full failure that the wrapping texts append after their own sentence and a space.
  const Status full =
      Status::error(ErrorKind::no_space, "/d/DATANORM.INI", ENOSPC, Operation::write);
  // The sentence describe_failure gives for full.
  const std::string why =
      "Fehler beim Schreiben von /d/DATANORM.INI: kein Platz mehr auf dem Datentr\u00e4ger.";
  // An io read failure on a different file than the one later passed to describe_import_end.
  const Status broken = Status::error(ErrorKind::io, "/d/DATANORM.002", EIO, Operation::read);
  // The rows show that describe_import_end gives nothing for 0, a cancellation for 1 and a version
  // notice for 4. For 2 it gives a plain failure, unless a failing Status is passed, whose own
  // file and reason then win.
  struct Case {
    // unreadable_articles_text is empty at 0 and switches from konnte to konnten after 1;
    // with_failure adds the failure on a new line only when there is one.
    std::string text;
    // search_result_text given true ignores the count and warns that more articles exist;
    // format_text fills the number into the group and discount patterns.
    std::string expected;
  } cases[] = {
      {kCaption, "DATANORM Tessaro"},
      {kAlreadyRunningText,
       "Das Programm l\u00e4uft bereits; ein zweiter Start ist nicht m\u00f6glich."},
      {lock_file_failed_text("/d/.lock"),
       "Die Sperrdatei /d/.lock kann nicht angelegt werden; das Programm wird nicht gestartet."},
      {kWorkingDirectoryText, "Das Arbeitsverzeichnis ist nicht zug\u00e4nglich."},
      {settings_not_saved_text(full), "Die Einstellungen konnten nicht gespeichert werden. " + why},
      {copper_price_not_saved_text(full),
       "Der Kupferpreis konnte nicht gespeichert werden. " + why},
      {currency_not_saved_text(full), "Die W\u00e4hrung konnte nicht gespeichert werden. " + why},
      {describe_import_end(0, {}, "/d/DATANORM.002"), ""},
      {describe_import_end(1, {}, "/d/DATANORM.002"),
       "Das Einlesen von /d/DATANORM.002 wurde abgebrochen."},
      {describe_import_end(2, {}, "/d/DATANORM.002"),
       "/d/DATANORM.002 konnte nicht eingelesen werden."},
      {describe_import_end(2, broken, "/d/DATANORM.001"),
       "Fehler beim Lesen von /d/DATANORM.002: Ein-/Ausgabefehler des Datentr\u00e4gers."},
      {describe_import_end(4, {}, "/d/DATANORM.002"),
       "/d/DATANORM.002 hat nicht die Versionsnummer 4.0; bitte vor dem Laden nach 4.0 "
       "konvertieren."},
      {missing_article_text("K\u00e4 12"),
       "Artikel K\u00e4 12\nist noch nicht angelegt !\nB-Eintrag wird nicht \u00fcbernommen."},
      {unreadable_articles_text(0), ""},
      {unreadable_articles_text(1),
       "1 Artikel konnte nicht gelesen werden. Bitte die Dateien testen und reorganisieren."},
      {unreadable_articles_text(3),
       "3 Artikel konnten nicht gelesen werden. Bitte die Dateien testen und reorganisieren."},
      {export_failed_text(full), "Fehler beim Schreiben der Exportdatei !\n" + why},
      {missing_entries_text("ARTIKEL.IDX", 7),
       "ARTIKEL.IDX ist besch\u00e4digt: es fehlen 7 Eintr\u00e4ge."},
      {header_missing_text("TEXT.IDX"), "TEXT.IDX ist besch\u00e4digt: der Kopf fehlt."},
      {header_mismatch_text("ARTIKEL.IDX", -5, 3),
       "ARTIKEL.IDX ist besch\u00e4digt: der Kopf (-5) passt nicht zur Datei (Eintr\u00e4ge: 3)."},
      {damaged_index_text("/d/WARENGR.IDX", kImportGroupsAgainAdvice),
       "/d/WARENGR.IDX ist besch\u00e4digt. Bitte die Warengruppen neu einlesen."},
      {damaged_index_text("/d/RABATT.IDX", kImportDiscountsAgainAdvice),
       "/d/RABATT.IDX ist besch\u00e4digt. Bitte die Rabattgruppen neu einlesen."},
      {kReorganiseArticlesAdvice, "Bitte die Artikel reorganisieren."},
      {kReorganiseTextsAdvice, "Bitte die Texte reorganisieren."},
      {kReadableEntriesTakenText, "Die lesbaren Eintr\u00e4ge werden \u00fcbernommen."},
      {format_text(kGroupProblemFormat, "ABC 1234"), "Probleme mit Warengruppe Nr: ABC 1234"},
      {format_text(kDiscountProblemFormat, "RG1"), "Probleme mit Rabattgruppe Nr: RG1"},
      {with_failure(kCopyNotOpenedText, {}), "Kopie konnte nicht ge\u00f6ffnet werden !"},
      {with_failure(kCopyNotOpenedText, full), "Kopie konnte nicht ge\u00f6ffnet werden !\n" + why},
      {kReorganiseArticlesQuestion,
       "Wollen Sie wirklich alle Artikel reorganisieren ?\n Bitte immer erst eine "
       "Datensicherung machen !"},
      {kReorganiseTextsQuestion,
       "Wollen Sie wirklich alle Texte reorganisieren ?\n Bitte immer erst eine "
       "Datensicherung machen !"},
      {kTooLittleMemoryText, "Zu wenig Speicher !"},
      {kOutOfMemoryText, "Zu wenig Speicher !\nProgramm mu\u00df abgebrochen werden."},
      {kDeleteAllQuestion, "Wollen Sie wirklich alle\nmomentan eingelesenen Daten l\u00f6schen?"},
      {delete_all_failed_text(full),
       "Die Daten konnten nicht vollst\u00e4ndig gel\u00f6scht werden. " + why},
      {index_listings_failed_text(full), "Die Indexlisten konnten nicht geschrieben werden. " + why},
      {index_listings_written_text("TEXTIDX", "ARTIDX"),
       "Die Indexlisten TEXTIDX und ARTIDX stehen im Datenverzeichnis."},
      {kSelectionNotFoundText, "Nicht gefunden!"},
      {kDeleteArticleQuestion, "Artikel wirklich l\u00f6schen?"},
      {kNoMoreArticlesText, "Es lassen sich keine weiteren Artikel mehr eingeben!"},
      {article_not_saved_text(full), "Der Artikel konnte nicht gespeichert werden. " + why},
      {article_not_deleted_text(full), "Der Artikel konnte nicht gel\u00f6scht werden. " + why},
      {missing_character_text("\u0142"),
       "Das Zeichen \u201e\u0142\u201c gibt es im Zeichensatz der Artikeldaten (Windows-1252) "
       "nicht. Bitte geben Sie den Text ohne dieses Zeichen ein."},
      {price_out_of_range_text("99999999,99"),
       "Der Preis \u201e99999999,99\u201c l\u00e4sst sich nicht speichern: erlaubt sind "
       "Betr\u00e4ge bis 21474836.47."},
      {search_result_text(false, 0), "0 Artikel gefunden"},
      {search_result_text(false, 12), "12 Artikel gefunden"},
      {search_result_text(true, 500), "ACHTUNG! Noch weitere Artikel vorhanden"},
      {unknown_argument_text("--alles"), "Unbekannte Angabe: --alles"},
      {unknown_field_text("farbe=rot"),
       "Unbekanntes Feld in --select farbe=rot (erlaubt: nummer, type, text1, text2, "
       "lieferant)."},
      {kExportFileMissingText, "Bitte die Exportdatei angeben."},
      {kSearchTermMissingText, "Bitte einen Suchbegriff angeben."},
      {kReorganiseWhatText,
       "Bitte angeben, was reorganisiert wird: --reorganise artikel oder --reorganise texte."},
  };
  // Every text was built when the array was initialised; the loop only compares.
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// The help names every way to call the program and says where the data lie.
TEST(Messages, TheHelpOfTheCommandLine) {
  // The help must open with the heading line Aufruf: followed by its line break.
  const std::string help = kUsageText;
  EXPECT_EQ(help.substr(0, 8), "Aufruf:\n");
  // Each way to call the program must begin its own line, indented by two spaces.
  for (const char* call :
       {"  datanorm MODUS DATEI", "  datanorm --export DATEI", "  datanorm --search BEGRIFF",
        "  datanorm --test", "  datanorm --reorganise artikel|texte", "  datanorm --help"}) {
    EXPECT_NE(help.find(std::string("\n") + call), std::string::npos) << call;
  }
  // The help must end with the line for 1, including its final line break.
  EXPECT_TRUE(help.ends_with("1 Fehler oder besch\u00e4digte Eintr\u00e4ge gefunden.\n")) << help;
}

}  // namespace
}  // namespace dn
