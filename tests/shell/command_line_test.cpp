/*
 * Tests the unattended command line. parse_unattended turns the first argument into a numeric mode
 * and the second into a path. run_command_line takes the instance lock, runs the import and turns
 * its result into the exit code and a German line on standard error. The fixture swaps the real
 * import for a recording lambda, so the tests see the mode, path, host and data directory it gets,
 * and can choose the result and a currency change it reports.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "support/temp_dir.h"

namespace dn {
namespace {

TEST(UnattendedRequest, SplitsModeAndPath) {
  const std::string long_path = "/" + std::string(300, 'p');
  // The mode comes from the leading digits of the first argument, with an optional sign and
  // clamped at 2147483647 when too large; an argument that does not start with a digit gives 0.
  // Only modes 1 to 4 with a non-empty path map to an import mode, and arguments after the path
  // are ignored.
  struct Case {
    std::vector<std::string> args;
    std::int32_t mode;
    std::string path;
    std::optional<ImportMode> import;
  } cases[] = {
      {{"3", "/data/ART.001"}, 3, "/data/ART.001", ImportMode::articles},
      {{"1", "WG.DAT", "ignored"}, 1, "WG.DAT", ImportMode::product_groups},
      {{"2", "R.DAT"}, 2, "R.DAT", ImportMode::discount_groups},
      {{"+4", "with blank.dat"}, 4, "with blank.dat", ImportMode::prices},
      {{"3x", "a"}, 3, "a", ImportMode::articles},             // digits up to the first other one
      {{"3", long_path}, 3, long_path, ImportMode::articles},  // never cut
      {{"7", "x"}, 7, "x", std::nullopt},
      {{"0", "x"}, 0, "x", std::nullopt},
      {{"-3", "x"}, -3, "x", std::nullopt},
      {{"99999999999", "x"}, 2147483647, "x", std::nullopt},
      {{"3"}, 3, "", std::nullopt},
      {{"3", ""}, 3, "", std::nullopt},
      {{"abc", "x"}, 0, "x", std::nullopt},
      {{"--export", "x"}, 0, "x", std::nullopt},
      {{}, 0, "", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string label = c.args.empty() ? "(none)" : c.args[0];
    UnattendedRequest r = parse_unattended(c.args);
    EXPECT_EQ(r.mode, c.mode) << label;
    EXPECT_EQ(r.path, c.path) << label;
    EXPECT_EQ(import_mode_of(r), c.import) << label;
  }
}

// Runs with the working directory in a fresh data directory and a private lock.
class UnattendedRun : public ::testing::Test {
 protected:
  // Moves the working directory into the fresh data directory so relative paths such as
  // ARTIKEL.001 and DATANORM.INI resolve there; the destructor moves back so later tests are not
  // affected.
  UnattendedRun() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(data_.path());
  }
  ~UnattendedRun() override { std::filesystem::current_path(previous_); }

  int run(const std::vector<std::string>& args) {
    return run_command_line(posix_env(), args, lock_path(), out_, err_, import_);
  }
  // The lock lives in its own temporary directory, so the data directory stays empty when nothing
  // is imported.
  std::string lock_path() const { return lock_dir_.file("KESTRAVU.lock"); }

  struct Call {
    ImportMode mode;
    std::string path;
    bool interactive_host;
    std::string data_dir;
  };
  std::vector<Call> calls_;
  ImportState import_end_;
  std::int16_t import_sets_currency_ = -1;  // -1: leaves it
  // Takes the real import's place: it records each call, sets the session's data currency as an
  // import would when import_sets_currency_ is not negative, and returns import_end_ as the run's
  // end state.
  ImportRunner import_ = [this](Session& session, ImportMode mode, const std::string& path,
                                Host& host) {
    calls_.push_back({mode, path, host.interactive(), session.data_dir()});
    if (import_sets_currency_ >= 0) session.prices.data_currency = import_sets_currency_;
    return import_end_;
  };

  test::TempDir data_;
  test::TempDir lock_dir_;
  std::ostringstream out_;
  std::ostringstream err_;
  std::filesystem::path previous_;
};

TEST_F(UnattendedRun, RunsTheImportWithoutAHostAndReturnsItsResult) {
  EXPECT_EQ(run({"3", "ARTIKEL.001"}), 0);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].mode, ImportMode::articles);
  EXPECT_EQ(calls_[0].path, "ARTIKEL.001");
  EXPECT_FALSE(calls_[0].interactive_host);
  // The session works on the canonical data directory with a trailing slash, which is the working
  // directory the fixture set.
  EXPECT_EQ(calls_[0].data_dir, std::filesystem::canonical(data_.path()).string() + "/");
  EXPECT_EQ(out_.str() + err_.str(), "");
  EXPECT_FALSE(data_.exists("DATANORM.INI"));  // nothing changed, nothing written

  import_end_.result_code = -2;  // a 16-bit result code is sign-extended
  EXPECT_EQ(run({"4", "P.DAT"}), -2);
}

// Each result but "finished" leaves one German line on standard error that says why.
TEST_F(UnattendedRun, AnImportThatDidNotFinishSaysWhy) {
  // For results 1 and 4 the line names import_end_.file; for result 2 both the file and the reason
  // come from the failure status.
  struct Case {
    std::int16_t result;
    Status failure;
    std::string line;
  } cases[] = {
      {1, {}, "Das Einlesen von /d/DATANORM.002 wurde abgebrochen.\n"},
      {2, Status::error(ErrorKind::not_found, "/d/DATANORM.001", 0, Operation::open),
       "/d/DATANORM.001 ist nicht vorhanden.\n"},
      {2, Status::error(ErrorKind::io, "/d/DATANORM.002", EIO, Operation::read),
       "Fehler beim Lesen von /d/DATANORM.002: Ein-/Ausgabefehler des Datentr\u00e4gers.\n"},
      {2, Status::error(ErrorKind::no_space, "/x/ARTIKEL.DAT", ENOSPC, Operation::write),
       "Fehler beim Schreiben von /x/ARTIKEL.DAT: kein Platz mehr auf dem Datentr\u00e4ger.\n"},
      {4,
       {},
       "/d/DATANORM.002 hat nicht die Versionsnummer 4.0; bitte vor dem Laden nach 4.0 "
       "konvertieren.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    err_.str("");
    import_end_.result_code = c.result;
    import_end_.failure = c.failure;
    import_end_.file = "/d/DATANORM.002";
    EXPECT_EQ(run({"3", "/d/DATANORM"}), c.result);
    EXPECT_EQ(err_.str(), c.line);
    EXPECT_EQ(out_.str(), "");
  }
}

TEST_F(UnattendedRun, StoresOnlyTheCurrencyTheImportChanged) {
  const std::string before =
      "[WINDOWS]\r\nMAINX=33\r\nMAINY=44\r\nMAINDX=500\r\nMAINDY=400\r\n"
      "[PARAM]\r\nWAEHRUNG=1\r\nEURO=1\r\nCU=200\r\n";
  data_.write("DATANORM.INI", before);
  import_sets_currency_ = 1;  // the same currency as stored
  EXPECT_EQ(run({"3", "A.DAT"}), 0);
  // An unchanged currency leaves the INI file byte for byte as it was.
  EXPECT_EQ(data_.read("DATANORM.INI"), before);

  import_sets_currency_ = 3;
  EXPECT_EQ(run({"4", "P.DAT"}), 0);
  std::string after = before;
  // Only the WAEHRUNG value changes; the window section and the other keys keep their order and
  // CRLF line ends.
  after.replace(after.find("WAEHRUNG=1"), 10, "WAEHRUNG=3");
  EXPECT_EQ(data_.read("DATANORM.INI"), after);
}

TEST_F(UnattendedRun, ARequestForNoImportTouchesNothing) {
  // None of these requests maps to an import mode, so each run ends with 0, prints nothing and
  // creates nothing in the data directory.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"7", "x"}, {"3"}, {"abc"}, {"0", "x"}, {"--no-such-option"}}) {
    EXPECT_EQ(run(args), 0) << args[0];
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(out_.str() + err_.str(), "");
  EXPECT_TRUE(std::filesystem::is_empty(data_.path()));
}

// A script must not take a refused run for a finished one: the import and every option that
// uses the data end with 3 and say why, and nothing of the data directory is touched.
TEST_F(UnattendedRun, ASecondInstanceIsRefusedWithExitCodeThree) {
  // Holds the lock for the whole loop, as a running instance would.
  InstanceLock first(lock_path());
  ASSERT_TRUE(first.acquire().ok());
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"3", "A.DAT"}, {"--test"}, {"--search", "x"}, {"--export", "out.txt"}}) {
    SCOPED_TRACE(args[0]);
    out_.str("");
    err_.str("");
    EXPECT_EQ(run(args), kExitStartFailed);
    EXPECT_EQ(err_.str(),
              "Das Programm l\u00e4uft bereits; ein zweiter Start ist nicht m\u00f6glich.\n");
    EXPECT_EQ(out_.str(), "");
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(std::filesystem::is_empty(data_.path()));
  EXPECT_EQ(run({"--help"}), 0);  // uses no data: not refused
}

TEST_F(UnattendedRun, AnUnusableLockFileIsReportedAndRunsNoImport) {
  // The lock file's directory does not exist, so the lock cannot be created and the run stops
  // before any import.
  EXPECT_EQ(run_command_line(posix_env(), {"3", "A.DAT"}, lock_dir_.file("missing/K.lock"), out_,
                             err_, import_),
            kExitStartFailed);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(err_.str(), "Die Sperrdatei " + lock_dir_.file("missing/K.lock") +
                            " kann nicht angelegt werden; das Programm wird nicht gestartet.\n");
}

}  // namespace
}  // namespace dn
