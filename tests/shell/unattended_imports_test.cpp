/*
 * Runs run_command_line end to end with the real imports. The mode argument picks the import for
 * the named file: 1 for groups, 2 for discounts, 3 for an article set and 4 for prices. The
 * fixture moves the working directory into a fresh data directory and restores it afterwards, and
 * it keeps the lock file in a separate directory. Standard output and error go to string streams,
 * so each test can check that a successful run prints nothing and a failed one writes a single
 * line.
 */
#include "shell/unattended_imports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "shell/command_line.h"
#include "support/datanorm_input.h"
#include "support/store_view.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

// Builds the header line for a version, optionally followed by a currency, through the shared test
// helper.
std::string header(const std::string& version_and_currency) {
  return test::header_line(version_and_currency);
}

// The command line with the real imports, in a fresh data directory.
class UnattendedImports : public ::testing::Test {
 protected:
  // The destructor body restores the old working directory before the members are destroyed, so
  // the temporary directories are never removed while they are still current.
  UnattendedImports() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(data_.path());
  }
  ~UnattendedImports() override { std::filesystem::current_path(previous_); }

  // The file is passed as a full path inside data_, so error messages carry the data directory in
  // front of the name.
  int run(const std::string& mode, const std::string& file) {
    return run_command_line(posix_env(), {mode, data_.file(file)}, lock_.file("KESTRAVU.lock"),
                            out_, err_);
  }

  test::TempDir data_;
  test::TempDir lock_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::filesystem::path previous_;
};

TEST_F(UnattendedImports, EachModeRunsItsImport) {
  // The price record sets the gross price to 20000. With discount group R1 at 2500 (25 %), the net
  // price comes to 15000.
  data_.write("DATANORM.WRG", header("04") + "S;N;123;Leuchten;\n");
  data_.write("DATANORM.RAB", header("04") + "R;N;R1;1;2500;Rabatt;\n");
  data_.write("DATANORM.001", header("04EUR") + "A;N;4711;;Leuchte;;1;;Stck;10000;R1;123;\n");
  data_.write("DATPREIS.001", header("04EUR") + "P;A;4711;1;20000;0;R1;\n");
  EXPECT_EQ(run("1", "DATANORM.WRG"), 0);
  EXPECT_EQ(run("2", "DATANORM.RAB"), 0);
  EXPECT_EQ(run("3", "DATANORM"), 0);  // a numbered set
  EXPECT_EQ(run("4", "DATPREIS.001"), 0);
  // A second run of mode 2 adds the discount record again rather than replacing the table, so two
  // discounts remain.
  EXPECT_EQ(run("2", "DATANORM.RAB"), 0);  // unattended: added, not replaced

  test::StoreView v(data_.path());
  EXPECT_EQ(v.groups().size(), 1u);
  EXPECT_EQ(v.discounts().size(), 2u);
  const ArticleRecord a = v.article("4711").value_or(ArticleRecord());
  EXPECT_EQ(a.gross_price(), 20000);
  EXPECT_EQ(a.net_price(), 15000);
  EXPECT_EQ(a.text(article_field::supplier), "");
  EXPECT_EQ(data_.read("DATANORM.INI"), "[PARAM]\r\nWAEHRUNG=3\r\n");
  EXPECT_EQ(out_.str() + err_.str(), "");
}

// The exit code is the result code, and a run that did not finish says why on standard
// error, naming the file.
TEST_F(UnattendedImports, TheExitCodeIsTheResultCodeAndStandardErrorSaysWhy) {
  // ALT.001 has version 03. The set SATZ has a valid first file and a version-03 second file, so
  // SATZ.001 is loaded before SATZ.002 stops the run.
  data_.write("ALT.001", header("03EUR") + "A;N;1;;x;\n");
  data_.write("SATZ.001", header("04EUR") + "A;N;1;;x;\n");
  data_.write("SATZ.002", header("03EUR") + "A;N;2;;y;\n");
  // A directory named like a group file produces a read error rather than a missing file, yet both
  // give exit code 2.
  std::filesystem::create_directory(data_.file("VERZEICHNIS.WRG"));
  struct Case {
    std::string mode, file;
    int code;
    std::string line;  // with the data directory in front of every file name
  } cases[] = {
      {"3", "ALT.001", 4,
       "ALT.001 hat nicht die Versionsnummer 4.0; bitte vor dem Laden nach 4.0 konvertieren."},
      {"3", "SATZ", 4,  // the file of the set that ended it
       "SATZ.002 hat nicht die Versionsnummer 4.0; bitte vor dem Laden nach 4.0 konvertieren."},
      {"3", "FEHLT.001", 2, "FEHLT.001 ist nicht vorhanden."},
      {"4", "FEHLT", 2, "FEHLT.001 ist nicht vorhanden."},
      {"1", "FEHLT.WRG", 2, "FEHLT.WRG ist nicht vorhanden."},
      {"2", "FEHLT.RAB", 2, "FEHLT.RAB ist nicht vorhanden."},
      {"1", "VERZEICHNIS.WRG", 2,
       "Fehler beim Lesen von VERZEICHNIS.WRG: ein Verzeichnis, keine Datei."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // err_ is emptied before each run so the check sees only this case's line.
    err_.str("");
    EXPECT_EQ(run(c.mode, c.file), c.code);
    std::string line = c.line;
    // The data directory is inserted before the first match of the file's first four characters,
    // which in every expected line is where the file name starts.
    line.insert(line.find(c.file.substr(0, 4)), data_.path());
    EXPECT_EQ(err_.str(), line + "\n");
  }
  // Only the article from SATZ.001 remains, so the failed files added nothing.
  EXPECT_EQ(test::StoreView(data_.path()).articles().size(), 1u);  // SATZ.001
  EXPECT_EQ(out_.str(), "");
}

}  // namespace
}  // namespace dn
