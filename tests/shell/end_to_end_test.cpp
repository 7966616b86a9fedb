// Runs the built program the way a script on a server would: in a data directory, with no
// display and no Qt platform named in its environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "browse/export.h"
#include "platform/instance_lock.h"
#include "stores/article_store.h"
#include "stores/store_set.h"
#include "support/damaged_store.h"
#include "support/same_bytes.h"
#include "support/store_view.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class EndToEnd : public ::testing::Test {
 protected:
  // Starts DATANORM_EXE with `args` in the data directory and waits for it.
  Outcome run(const std::vector<std::string>& args) {
    const std::string out_path = scratch_.file("stdout");
    const std::string err_path = scratch_.file("stderr");
    const std::string runtime = "XDG_RUNTIME_DIR=" + runtime_.path();
    const std::string home = "HOME=" + scratch_.path();
    std::vector<const char*> env{"PATH=/usr/bin:/bin", runtime.c_str(), home.c_str(), nullptr};
    std::vector<const char*> argv{DATANORM_EXE};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child == 0) {
      int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int in = ::open("/dev/null", O_RDONLY);
      if (out < 0 || err < 0 || in < 0 || ::chdir(data_.path().c_str()) != 0) ::_exit(120);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execve(argv[0], const_cast<char* const*>(argv.data()),
               const_cast<char* const*>(env.data()));
      ::_exit(121);
    }
    Outcome outcome;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
      outcome.exit_code = WEXITSTATUS(status);
    }
    outcome.out = scratch_.read("stdout");
    outcome.err = scratch_.read("stderr");
    return outcome;
  }

  test::TempDir data_;
  test::TempDir runtime_;
  test::TempDir scratch_;
};

TEST_F(EndToEnd, ACommandLineThatNamesNoImportEndsQuietlyWithoutADisplay) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"7", "x"},
                                             {"3"},
                                             {"3", ""},
                                             {"abc"},
                                             {"0", "A.DAT"},
                                             {"-3", "A.DAT"},
                                             {"99999999999", "A.DAT"},
                                             {"", "A.DAT"}}) {
    Outcome o = run(args);
    EXPECT_EQ(o.exit_code, 0) << args[0];
    EXPECT_EQ(o.out, "") << args[0];
    EXPECT_EQ(o.err, "") << args[0];
  }
  EXPECT_TRUE(std::filesystem::is_empty(data_.path()));
}

TEST_F(EndToEnd, ASecondInstanceIsRefusedAndCreatesNothing) {
  // The lock file the program finds through its XDG_RUNTIME_DIR.
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const bool had_runtime = saved != nullptr;
  const std::string previous = had_runtime ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
  InstanceLock first(default_lock_path(kInstanceLockName));
  if (had_runtime) {
    ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  ASSERT_TRUE(first.acquire().ok());
  data_.write("ARTIKEL.001", "A;N;4711;;Leuchte;;1;;Stck;10000;\r\n");
  Outcome o = run({"3", "ARTIKEL.001"});
  EXPECT_EQ(o.exit_code, 3);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "Das Programm l\u00e4uft bereits; ein zweiter Start ist nicht m\u00f6glich.\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data_.path()),
                          std::filesystem::directory_iterator()),
            1);  // the import file alone: no store file was made
}

// The options for scripts, on a store written through the store layer.
class Options : public EndToEnd {
 protected:
  // Runs the program and checks its exit code and all it wrote on standard error.
  void expect_run(const std::vector<std::string>& args, int exit_code, const std::string& err) {
    Outcome o = run(args);
    EXPECT_EQ(o.exit_code, exit_code) << args[0];
    EXPECT_EQ(o.err, err) << args[0];
  }
  void add_articles() {
    StoreSet stores(posix_env(), data_.path());
    ASSERT_TRUE(stores.open_stores().ok());
    const char* rows[][3] = {
        {"100", "Kabel NYM", "grau"}, {"200", "Dose", "weiss"}, {"300", "Kabel H07", "schwarz"}};
    for (auto& row : rows) {
      ArticleRecord a;
      a.set_text(article_field::number, row[0]);
      a.set_text(article_field::type, row[1]);
      a.set_text(article_field::short_text1, row[2]);
      a.set_i16(article_field::price_unit, 1);
      a.set_i32(article_field::gross_price, 1050);
      std::int32_t pos = 0;
      ASSERT_TRUE(stores.articles().article_write(a, &pos, true).ok());
    }
    ASSERT_TRUE(stores.articles().article_flush_index().ok());
  }
};

TEST_F(Options, SearchListsWhatTheScanFinds) {
  add_articles();
  Outcome o = run({"--search", "kabel", "--alle"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out, "100, Kabel NYM\n300, Kabel H07\n2 Artikel gefunden\n");
  o = run({"--search", "9"});
  EXPECT_EQ(o.out, "0 Artikel gefunden\n");
  EXPECT_EQ(o.err, "Artikel nicht gefunden!\n");
}

TEST_F(Options, ExportWritesTheSelection) {
  add_articles();
  data_.write("DATANORM.INI", "[PARAM]\r\nWAEHRUNG=3\r\n");
  Outcome o = run({"--export", "out.txt", "--select", "type=kabel", "--select", "text1=#grau"});
  EXPECT_EQ(o.exit_code, 0) << o.err;
  const std::string file = data_.read("out.txt");
  EXPECT_NE(file.find("\r\n300\tKabel H07\t"), std::string::npos);
  EXPECT_NE(file.find("\t10,50 EUR\t-\t1\t"), std::string::npos);
  EXPECT_EQ(file.find("\r\n100\t"), std::string::npos);
  o = run({"--export", "out.txt", "--select", "farbe=rot"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_NE(o.err.find("Unbekanntes Feld"), std::string::npos);
}

TEST_F(Options, TestAndReorganiseReportDamage) {
  add_articles();
  EXPECT_EQ(run({"--test"}).exit_code, 0);
  // An entry that points behind the end of ARTIKEL.DAT.
  std::string idx = data_.read("ARTIKEL.IDX");
  idx.replace(4 + 20 + 16, 4, test::le32(302 * 50));
  data_.write("ARTIKEL.IDX", idx);
  Outcome o = run({"--test"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.err, "Probleme mit Artikel Nr: 200\nTest beendet !\n");
  o = run({"--reorganise", "artikel"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.err, "Artikel 200 nicht vorhanden !\n");
  EXPECT_EQ(run({"--test"}).exit_code, 0);
  EXPECT_EQ(data_.read("ARTIKEL.DAT").size(), 2u * 302u);
  EXPECT_EQ(run({"--reorganise", "alles"}).exit_code, 1);
  EXPECT_EQ(run({"--help"}).exit_code, 0);
}

// Articles 200 and 250 cannot be read (an offset past the end of ARTIKEL.DAT, a record
// that runs over it): the export and the search still give every readable article, end
// with 1 and say how many were missed; a number search that excludes them by their key
// reads neither. Once reorganised, nothing is missed any more.
TEST_F(Options, ExportAndSearchSayHowManyArticlesCouldNotBeRead) {
  test::write_article_store(data_, {{"100", "Kabel NYM"},
                                    {"200", "Kabel alt", test::ArticleBytes::past_end},
                                    {"250", "Kabel kurz", test::ArticleBytes::short_read},
                                    {"300", "Kabel H07"}});
  const std::string two =
      "2 Artikel konnten nicht gelesen werden. Bitte die Dateien testen und reorganisieren.\n";
  Outcome o = run({"--export", "out.txt"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.err, two);
  const std::string exported = data_.read("out.txt");
  EXPECT_NE(exported.find("\r\n100\tKabel NYM\t"), std::string::npos);
  EXPECT_NE(exported.find("\r\n300\tKabel H07\t"), std::string::npos);
  EXPECT_EQ(std::count(exported.begin(), exported.end(), '\n'), 3);

  o = run({"--search", "kabel", "--alle"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.out, "100, Kabel NYM\n300, Kabel H07\n2 Artikel gefunden\n");
  EXPECT_EQ(o.err, two);
  o = run({"--search", "00"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.out, "100, Kabel NYM\n300, Kabel H07\n2 Artikel gefunden\n");
  EXPECT_EQ(o.err,
            "1 Artikel konnte nicht gelesen werden. Bitte die Dateien testen und "
            "reorganisieren.\n");
  o = run({"--search", "1"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.err, "");

  EXPECT_EQ(run({"--reorganise", "artikel"}).exit_code, 0);
  o = run({"--export", "out.txt"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_EQ(data_.read("out.txt"), exported);
}

// A header of -5 hides the entries behind it from every reader. The start says so, the
// store test reports the header and every unreadable entry the file holds and ends with 1,
// an import is refused (writing the index would bury the entries), and the reorganisation
// takes every readable entry into a sound store that the test then passes.
TEST_F(Options, ANegativeHeaderIsReportedAndMendedByTheReorganisation) {
  test::write_article_store(
      data_,
      {{"100", "Kabel NYM"}, {"200", "Kabel alt", test::ArticleBytes::past_end}, {"300", "Dose"}},
      -5);
  test::write_text_store(data_, {{'{', "7", "Block sieben"}, {'}', "100", "Eigener Text"}}, -5);
  const std::string idx = data_.read("ARTIKEL.IDX"), dat = data_.read("ARTIKEL.DAT");
  const std::string at_start =
      data_.file("ARTIKEL.IDX") + " ist beschädigt. Bitte die Dateien testen und reorganisieren.\n";
  expect_run({"--test"}, 1,
             at_start +
                 "ARTIKEL.IDX ist beschädigt: der Kopf (-5) passt nicht zur Datei "
                 "(Einträge: 3). Bitte die Artikel reorganisieren.\n"
                 "Probleme mit Artikel Nr: 200\n"
                 "TEXT.IDX ist beschädigt: der Kopf (-5) passt nicht zur Datei "
                 "(Einträge: 2). Bitte die Texte reorganisieren.\n"
                 "Test beendet !\n");

  data_.write("DATANORM.001", "A;N;4711;;Leuchte;;1;;Stck;10000;\r\n");
  expect_run({"3", "DATANORM.001"}, 2, at_start + at_start);  // said at the start, and why
  EXPECT_TRUE(data_.read("ARTIKEL.IDX") == idx);
  EXPECT_TRUE(data_.read("ARTIKEL.DAT") == dat);

  expect_run({"--reorganise", "artikel"}, 0,
             at_start +
                 "ARTIKEL.IDX ist beschädigt: der Kopf (-5) passt nicht zur Datei "
                 "(Einträge: 3). Die lesbaren Einträge werden übernommen.\n"
                 "Artikel 200 nicht vorhanden !\n");
  expect_run({"--reorganise", "texte"}, 0,
             data_.file("TEXT.IDX") +
                 " ist beschädigt. Bitte die Dateien testen und reorganisieren.\n"
                 "TEXT.IDX ist beschädigt: der Kopf (-5) passt nicht zur Datei "
                 "(Einträge: 2). Die lesbaren Einträge werden übernommen.\n");
  expect_run({"--test"}, 0, "Test beendet !\n");
  auto entry = [](const char* number, int offset) {
    return std::string(number) + std::string(16 - std::strlen(number), '\0') + test::le32(offset);
  };
  EXPECT_EQ(data_.read("ARTIKEL.IDX"), test::le32(1) + entry("100", 0) + entry("300", 302));
  {
    test::StoreView view(data_.path());
    EXPECT_EQ(view.numbers(), (std::vector<std::string>{"100", "300"}));
    EXPECT_EQ(view.article("300")->text(article_field::type), "Dose");
    EXPECT_EQ(view.text('{', "7"), "Block sieben");
    EXPECT_EQ(view.text('}', "100"), "Eigener Text");
  }
  EXPECT_EQ(run({"3", "DATANORM.001"}).exit_code, 0);
}

// The product-group and discount-group stores have no reorganisation: the test reports a
// header that does not fit, and importing the file again mends the store.
TEST_F(Options, DamagedGroupHeadersAreReportedAndMendedByTheirImports) {
  std::string group(56, '\0');
  group.replace(0, 3, "110");
  group.replace(14, 9, "Leitungen");
  data_.write("WARENGR.DAT", group);
  data_.write("WARENGR.IDX", test::le32(-3) + group.substr(0, 14) + test::le32(0));
  std::string discount(52, '\0');
  discount.replace(0, 3, "RG1");
  data_.write("RABATT.DAT", discount);
  data_.write("RABATT.IDX", test::le32(2) + std::string("RG1\0\0\0", 6) + test::le32(0));
  expect_run({"--test"}, 1,
             data_.file("RABATT.IDX") +
                 " ist beschädigt. Bitte die Rabattgruppen neu einlesen.\n"
                 "WARENGR.IDX ist beschädigt: der Kopf (-3) passt nicht zur Datei "
                 "(Einträge: 1). Bitte die Warengruppen neu einlesen.\n"
                 "RABATT.IDX ist beschädigt: es fehlen 2 Einträge. Bitte die "
                 "Rabattgruppen neu einlesen.\n"
                 "Test beendet !\n");
  data_.write("DATANORM.WRG", "S;N;110;Leitungen;\r\nS;N;120;Rohre;\r\n");
  data_.write("DATANORM.RAB", "R;N;RG2;1;2500;Rabattgruppe 2;\r\n");
  EXPECT_EQ(run({"1", "DATANORM.WRG"}).exit_code, 0);
  EXPECT_EQ(run({"2", "DATANORM.RAB"}).exit_code, 0);
  expect_run({"--test"}, 0, "Test beendet !\n");
  test::StoreView view(data_.path());
  EXPECT_EQ(view.groups().size(), 2u);
  ASSERT_EQ(view.discounts().size(), 2u);  // the unattended import adds to what was readable
  EXPECT_EQ(view.discounts()[0].group(), "RG1");
}

// Bad entries one behind the other, of every kind: each is reported, none hides the next,
// and the reorganisations keep exactly the readable ones.
TEST_F(Options, TheStoreTestReportsEveryBadEntry) {
  test::write_article_store(data_, {{"100", "Kabel", test::ArticleBytes::past_end},
                                    {"200", "Dose"},
                                    {"300", "Rohr", test::ArticleBytes::negative},
                                    {"400", "Muffe", test::ArticleBytes::short_read},
                                    {"500", "Schelle"},
                                    {"600", "Bogen", test::ArticleBytes::negative}});
  std::string dat = data_.read("ARTIKEL.DAT");
  dat.replace(302, 3, "555");  // the record of 500 carries another number
  data_.write("ARTIKEL.DAT", dat);
  test::write_text_store(data_, {{'{', "1", "eins", test::TextBytes::negative},
                                 {'{', "2", "zwei"},
                                 {'{', "3", "drei", test::TextBytes::negative},
                                 {'{', "4", "vier", test::TextBytes::past_end},
                                 {'{', "5", "fünf"}});
  std::string text = data_.read("TEXT.DAT");
  data_.write("TEXT.DAT", text.substr(0, text.size() - 2));  // the body of 5 runs over the end
  expect_run({"--test"}, 1,
             "Probleme mit Artikel Nr: 100\nProbleme mit Artikel Nr: 300\n"
             "Probleme mit Artikel Nr: 400\nProbleme mit Artikel Nr: 500\n"
             "Probleme mit Artikel Nr: 600\n"
             "Probleme mit Text Nr: {1\nProbleme mit Text Nr: {3\nProbleme mit Text Nr: {4\n"
             "Probleme mit Text Nr: {5\nTest beendet !\n");
  expect_run({"--reorganise", "artikel"}, 0,
             "Artikel 100 nicht vorhanden !\nArtikel 300 nicht vorhanden !\n"
             "Artikel 400 nicht vorhanden !\nArtikel 555 bzw.\n500 wird nicht übernommen !\n"
             "Artikel 600 nicht vorhanden !\n");
  expect_run({"--reorganise", "texte"}, 0,
             "Text {1 nicht vorhanden !\nText {3 nicht vorhanden !\nText {4 nicht vorhanden !\n"
             "Text {5 nicht vorhanden !\n");
  expect_run({"--test"}, 0, "Test beendet !\n");
  test::StoreView view(data_.path());
  EXPECT_EQ(view.numbers(), std::vector<std::string>{"200"});
  EXPECT_EQ(view.text_count(), 1);
  EXPECT_EQ(view.text('{', "2"), "zwei");
}

// Article 200 names a long text of its own whose entry points behind the end of TEXT.DAT:
// the export cannot give the article whole, leaves it out and says so; the search over the
// fields, which needs no long text, finds it. Once the texts are reorganised, the entry is
// gone, the store test passes, and the export gives every article (200 without a text).
TEST_F(Options, AnArticleWhoseLongTextCannotBeReadIsCountedByTheExport) {
  test::write_article_store(data_, {{"100", "Kabel NYM"}, {"200", "Kabel alt"}});
  std::string records = data_.read("ARTIKEL.DAT");
  records.replace(302 + 204, 4, test::le32(1));  // article 200 has a long text of its own
  data_.write("ARTIKEL.DAT", records);
  data_.write("TEXT.IDX", test::le32(0) + "}200" + std::string(14, '\0') + test::le32(5000));
  data_.write("TEXT.DAT", "");
  Outcome o = run({"--export", "out.txt"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.err,
            "1 Artikel konnte nicht gelesen werden. Bitte die Dateien testen und "
            "reorganisieren.\n");
  EXPECT_EQ(data_.read("out.txt").find("\r\n200\t"), std::string::npos);
  o = run({"--search", "kabel", "--alle"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out, "100, Kabel NYM\n200, Kabel alt\n2 Artikel gefunden\n");

  o = run({"--test"});
  EXPECT_EQ(o.exit_code, 1);
  EXPECT_EQ(o.err, "Probleme mit Text Nr: }200\nTest beendet !\n");
  o = run({"--reorganise", "texte"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.err, "Text }200 nicht vorhanden !\n");
  EXPECT_EQ(run({"--test"}).exit_code, 0);
  o = run({"--export", "out.txt"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.err, "");
  EXPECT_NE(data_.read("out.txt").find("\r\n200\tKabel alt\t"), std::string::npos);
}

TEST_F(EndToEnd, AnArticleFileIsImportedWithoutADisplay) {
  data_.write("DATANORM.001", "A;N;4711;;Leuchte;;1;;Stck;10000;\r\nB;N;4711;Typ;\r\n");
  Outcome o = run({"3", "DATANORM.001"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out + o.err, "");
  const std::string idx = data_.read("ARTIKEL.IDX");
  ASSERT_EQ(idx.size(), 24u);
  EXPECT_EQ(test::read_le32(idx, 0), 0);
  EXPECT_EQ(idx.substr(4, 5), std::string("4711\0", 5));

  o = run({"3", "missing"});
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "missing.001 ist nicht vorhanden.\n");  // the first file of a set
}

// A script's round trip: import a delivery, export it from the command line; the file is
// the one the export function writes for the same store and settings.
TEST_F(EndToEnd, AnImportFollowedByTheExportOptionGivesTheExportFile) {
  data_.write("DATANORM.RAB", "R;N;RG1;1;2500;Rabattgruppe 1;\r\n");
  data_.write("DATANORM.WRG", "S;N;110;Leitungen;\r\nS;N;110;;11001;Mantelleitungen;\r\n");
  data_.write("DATANORM.001",
              std::string("V 010101Lieferant") + std::string(107, ' ') +
                  "04EUR\r\n"
                  "A;N;4711;;Mantelleitung NYM;3x1,5 mm\xFD;1;0;m;12345;RG1;110;;\r\n"
                  "B;N;4711;NYM-J 3x1,5;;12;1;150;43,2;4012345678901;;11001;\r\n"
                  "D;N;4711;1;F;;Ring 100 m.;2;F;;grau;\r\n"
                  "A;N;4712;;Abzweigdose;;1;0;Stck;250;;;;\r\n");
  ASSERT_EQ(run({"2", "DATANORM.RAB"}).exit_code, 0);
  ASSERT_EQ(run({"1", "DATANORM.WRG"}).exit_code, 0);
  ASSERT_EQ(run({"3", "DATANORM.001"}).exit_code, 0);
  Outcome o = run({"--export", "out.txt"});
  ASSERT_EQ(o.exit_code, 0) << o.err;

  StoreSet stores(posix_env(), data_.path());
  ASSERT_TRUE(stores.open_stores().ok());
  PriceSettings settings;
  settings.data_currency = 3;  // from the header, stored by the import
  ArticleRecord all;
  all.set_text(article_field::number, "#KORDALIN");
  NullHost host;
  ASSERT_TRUE(export_selection(stores, all, settings, data_.file("direct.txt"), host).failure.ok());
  const std::string file = data_.read("out.txt");
  EXPECT_SAME_BYTES(file, data_.read("direct.txt"));
  EXPECT_NE(file.find("4711\tNYM-J 3x1,5\t110\tLeitungen\t11001\tMantelleitungen\t"),
            std::string::npos)
      << file;
  EXPECT_NE(file.find("\tRing 100 m\xB7  grau  \r\n"), std::string::npos) << file;
}

TEST_F(EndToEnd, AnIniOfGarbageDoesNotStopAnImport) {
  std::string garbage = "[PARAM]\r\nWAEHRUNG=" + std::string(100, '9') + "\r\nCU=abc\r\n";
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  data_.write("DATANORM.INI", garbage);
  data_.write("DATANORM.001", "A;N;4711;;Leuchte;;1;;Stck;10000;\r\n");
  Outcome o = run({"3", "DATANORM.001"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out + o.err, "");
  EXPECT_EQ(test::read_le32(data_.read("ARTIKEL.IDX"), 0), 0);
  EXPECT_EQ(data_.read("DATANORM.INI"), garbage);  // the import changed no setting
}

// Paths are taken whole: blanks, many directories, a length beyond what one name may have.
TEST_F(EndToEnd, ImportPathsWithBlanksAndGreatLengths) {
  const std::string file = "A;N;4711;;Leuchte;;1;;Stck;10000;\r\n";
  std::filesystem::create_directories(data_.file("Lieferung vom Mai"));
  data_.write("Lieferung vom Mai/DATANORM 1.001", file);
  std::string deep = "Lieferung vom Mai";
  for (int i = 0; i < 12; ++i) deep += "/" + std::string(200, static_cast<char>('a' + i));
  std::filesystem::create_directories(data_.file(deep));
  data_.write(deep + "/DATANORM.001", file);
  struct Case {
    std::string path;
    int exit_code;
  } cases[] = {
      {"Lieferung vom Mai/DATANORM 1.001", 0},
      {data_.file("Lieferung vom Mai/DATANORM 1.001"), 0},
      {deep + "/DATANORM.001", 0},                        // 2400 characters in all
      {"Lieferung vom Mai/" + std::string(300, 'x'), 2},  // one name too long
      {std::string(8000, '/') + "DATANORM.001", 2},       // longer than any path may be
      {"  ", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 60));
    Outcome o = run({"3", c.path});
    EXPECT_EQ(o.exit_code, c.exit_code);
    EXPECT_EQ(o.out, "");
    // A failure names the file it could not read, however long its name.
    if (c.exit_code == 0) {
      EXPECT_EQ(o.err, "");
    } else {
      EXPECT_NE(o.err.find(c.path), std::string::npos) << o.err;
    }
  }
  StoreSet stores(posix_env(), data_.path());
  ASSERT_TRUE(stores.open_stores().ok());
  // Each of the three imports added the article: unattended runs do not look for it.
  ASSERT_EQ(stores.articles().article_last(), 2);
  ArticleRecord a;
  for (std::int32_t p = 0; p <= 2; ++p) {
    ASSERT_TRUE(stores.articles().article_read(&a, p));
    EXPECT_EQ(a.number(), "4711");
  }
}

}  // namespace
}  // namespace dn
