/*
 * Tests how RecordReader reads a DATANORM file or a numbered set of them: it converts each line
 * from code page 850, hands it to a RecordHandler, asks the host about a header, and leaves a
 * result code and stop flag in ImportState. The fixture builds a new reader for each read, so only
 * the host, handler, state, data currency and status carry over between reads in one test. A
 * RecordingHandler lists what it was handed: records, "header" before a header is handled, "end"
 * at the end of the file and "closed" when the file is closed.
 */
#include "import/record_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/datanorm_input.h"
#include "support/recording_host.h"
#include "support/string_file.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using Events = std::vector<std::string>;

// Notes what the frame hands over, as "record type:converted text", "header", "end",
// "closed". Fails on_record for the line with the chosen number.
class RecordingHandler final : public RecordHandler {
 public:
  // Records the raw type byte, then the converted text, so a test can tell the two apart; the
  // failing line's record is still noted before the error is returned.
  Status on_record(const Record& r) override {
    events.push_back(std::string(1, r.type()) + ":" + std::string(r.text()));
    if (r.line_number() == fail_on_line) return Status::error(ErrorKind::no_space, "STORE");
    return {};
  }
  Status before_header(const Record&) override {
    events.push_back("header");
    return {};
  }
  Status on_end_of_file() override {
    events.push_back("end");
    return {};
  }
  Status on_file_closed() override {
    events.push_back("closed");
    return {};
  }
  Events events;
  // Line numbers start at 1 (fail_on_line = 2 fails the second line), so -1 fails no line.
  long fail_on_line = -1;
};

using test::pad;

// Version and currency are joined into one field of the header line; the "\xE1" in the firm name
// is the code page 850 byte that the question shows as ß.
std::string header(const std::string& version, const std::string& currency = "EUR") {
  return test::header_line(version + currency, "\r\n", "Gro\xE1handel Nord", "Preise", "Kunde 7");
}

// The question for that header, in UTF-8, trailing blanks kept.
const std::string kQuestion = "Gro\u00DFhandel Nord" + std::string(25, ' ') + "\n" +
                              pad("Preise", 40) + "\n" + pad("Kunde 7", 35) +
                              "\n\nDiese Daten einlesen ?";

class RecordReaderTest : public ::testing::Test {
 protected:
  // The status is taken from the reader after read_path, because read_path itself returns nothing
  // that is used here.
  void read(const std::string& name, ImportRules rules) {
    RecordReader reader(posix_env(), host, state, rules);
    reader.read_path(dir.file(name), handler);
    status = reader.status();
  }
  // The rules write a currency read from a header back into data_currency, as
  // CurrencyCodeSetsTheDataCurrency checks.
  ImportRules article_rules() { return article_import_rules(data_currency); }

  test::TempDir dir;
  test::RecordingHost host;
  RecordingHandler handler;
  ImportState state;
  std::int16_t data_currency = 1;
  Status status;
};

TEST_F(RecordReaderTest, HandsOverEveryRecordConvertedAndFinishes) {
  // Blank lines, CR LF and LF mixed, code page 850 text, and a last line without line feed.
  dir.write("DATANORM.001", "A;N;1;;Ma\xE1;\r\n\r\n   \nB;N;1\n\x81;x\r\nD;N;2");
  // Set before reading to show that a finished read clears the stop flag.
  state.stop = true;
  read("DATANORM.001", article_rules());
  // Blank and all-blank lines are skipped and the last line counts without a line feed; the type
  // stays the raw byte 0x81 while the text is converted to 0xFC.
  EXPECT_EQ(handler.events,
            (Events{"A:A;N;1;;Ma\xDF;", "B:B;N;1", "\x81:\xFC;x", "D:D;N;2", "end", "closed"}));
  EXPECT_EQ(state.result_code, kResultFinished);
  EXPECT_FALSE(state.stop);
  EXPECT_EQ(host.progress.back(), 100);
  EXPECT_TRUE(status.ok());
}

TEST_F(RecordReaderTest, TheRestOfASplitArticleLineIsARecordOfItsOwn) {
  // "T;" plus 289 characters is 291 characters, so the record ends there and "A;N;7" becomes a
  // record of its own.
  dir.write("DATANORM.001", "T;" + std::string(289, 'x') + "A;N;7\n");
  read("DATANORM.001", article_rules());
  EXPECT_EQ(handler.events, (Events{"T:T;" + std::string(289, 'x'), "A:A;N;7", "end", "closed"}));
}

TEST_F(RecordReaderTest, EmptyFileIsReadToItsEnd) {
  // An empty file still yields "end" and "closed" and counts as finished.
  dir.write("DATANORM.RAB", "");
  read("DATANORM.RAB", discount_import_rules());
  EXPECT_EQ(handler.events, (Events{"end", "closed"}));
  EXPECT_EQ(state.result_code, kResultFinished);
}

TEST_F(RecordReaderTest, MissingFileGivesTwoAndTouchesNothing) {
  // Preset so the test shows that a missing file overwrites the result code with kResultNotRead,
  // shows no message and calls no handler method.
  state.result_code = 4;
  read("DATANORM.WRG", group_import_rules());
  EXPECT_EQ(state.result_code, kResultNotRead);
  EXPECT_TRUE(state.stop);
  EXPECT_EQ(status.kind(), ErrorKind::not_found);
  EXPECT_TRUE(handler.events.empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(RecordReaderTest, EscapeStopsBeforeTheLineItWasSeenAt) {
  // 100 lines of 10 bytes: the percentage rises by one per line.
  std::string bytes;
  // Each line, such as "S;;1000;x\n", is 10 bytes, so 100 lines make 1000 bytes and each line adds
  // 1 %.
  for (int i = 0; i < 100; ++i) bytes += "S;;" + std::to_string(1000 + i) + ";x\n";
  ASSERT_EQ(bytes.size(), 1000u);
  dir.write("DATANORM.WRG", bytes);
  // Calls to the host are counted from 0.
  host.escape_at_call = 1;  // at the second percentage drawn, after line 2
  read("DATANORM.WRG", group_import_rules());
  EXPECT_EQ(host.progress, (std::vector<int>{1, 2}));
  EXPECT_EQ(handler.events, (Events{"S:S;;1000;x", "closed"}));
  EXPECT_EQ(state.result_code, kResultCancelled);
  EXPECT_TRUE(state.stop);
}

TEST_F(RecordReaderTest, HeaderVersionDecidesWhetherTheFileIsRead) {
  struct Case {
    const char* name;
    std::string header;
    std::int16_t result;
  } cases[] = {
      {"version 04", header("04"), kResultFinished},
      {"version 03", header("03"), kResultWrongVersion},
      {"header of 100 characters", header("04").substr(0, 100) + "\n", kResultWrongVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingHost fresh_host;
    RecordingHandler fresh_handler;
    ImportState fresh_state;
    dir.write("DATANORM.RAB", "R;N;1;;before\n" + c.header + "R;N;2;;after\n");
    RecordReader reader(posix_env(), fresh_host, fresh_state, discount_import_rules());
    reader.read_path(dir.file("DATANORM.RAB"), fresh_handler);
    EXPECT_EQ(fresh_state.result_code, c.result);
    ASSERT_EQ(fresh_host.questions.size(), 1u);
    EXPECT_EQ(fresh_host.questions[0].caption, "Datei Info");
    EXPECT_EQ(fresh_host.questions[0].icon, Icon::question);
    // The question is asked with yes as its default answer.
    EXPECT_FALSE(fresh_host.last_default_no);
    if (c.result == kResultFinished) {
      EXPECT_EQ(fresh_host.questions[0].text, kQuestion);
      EXPECT_TRUE(fresh_host.messages.empty());
      EXPECT_EQ(fresh_handler.events,
                (Events{"R:R;N;1;;before", "header", "R:R;N;2;;after", "end", "closed"}));
      EXPECT_FALSE(fresh_state.stop);
    } else {
      ASSERT_EQ(fresh_host.messages.size(), 1u);
      EXPECT_EQ(fresh_host.messages[0].caption, "DATANORM Tessaro");
      EXPECT_EQ(fresh_host.messages[0].text,
                "Diese Datanormdatei hat nicht die Versionsnummer 4.0\n"
                "Bitte vor dem Laden nach 4.0 konvertieren.");
      EXPECT_EQ(fresh_host.messages[0].icon, Icon::information);
      // Records before the header are still handed over; after a wrong version nothing more is
      // read and no "end" is reported.
      EXPECT_EQ(fresh_handler.events, (Events{"R:R;N;1;;before", "header", "closed"}));
      EXPECT_TRUE(fresh_state.stop);
    }
  }
}

TEST_F(RecordReaderTest, DecliningTheHeaderStopsWithResultZero) {
  dir.write("DATANORM.WRG", header("04") + "S;N;1;x\n");
  // Declining stops the read but keeps result code kResultFinished.
  host.answers = {false};
  read("DATANORM.WRG", group_import_rules());
  EXPECT_EQ(handler.events, (Events{"header", "closed"}));
  EXPECT_EQ(state.result_code, kResultFinished);
  EXPECT_TRUE(state.stop);
}

TEST_F(RecordReaderTest, WithoutAWindowNothingIsShownOrAsked) {
  // Without a window the version is still checked, and the results match those of the interactive
  // case.
  host.is_interactive = false;
  dir.write("DATANORM.WRG", header("04") + "S;N;1;x\n");
  read("DATANORM.WRG", group_import_rules());
  EXPECT_EQ(state.result_code, kResultFinished);
  dir.write("DATANORM.WRG", header("03") + "S;N;1;x\n");
  read("DATANORM.WRG", group_import_rules());
  EXPECT_EQ(state.result_code, kResultWrongVersion);
  EXPECT_TRUE(host.questions.empty());
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(RecordReaderTest, ArticleAndPriceImportsAskOnlyForTheFirstFile) {
  dir.write("DATPREIS.001", header("04") + "P;A;1\n");
  // With first_file false the article and price rules ask nothing; reading with it true asks once
  // and clears it.
  state.first_file = false;
  read("DATPREIS.001", price_import_rules(data_currency));
  EXPECT_TRUE(host.questions.empty());
  state.first_file = true;
  read("DATPREIS.001", price_import_rules(data_currency));
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_FALSE(state.first_file);
}

TEST_F(RecordReaderTest, CurrencyCodeSetsTheDataCurrency) {
  struct Case {
    std::string code;
    std::int16_t before;
    std::int16_t after;
  } cases[] = {{"eur", 1, 3}, {"DEM", 3, 1}, {"Ats", 1, 2}, {"USD", 2, 2}, {"", 3, 3}};
  for (const Case& c : cases) {
    dir.write("DATANORM.001", header("04", c.code));
    data_currency = c.before;
    read("DATANORM.001", article_rules());
    EXPECT_EQ(data_currency, c.after) << c.code;
  }
  std::int16_t untouched = 1;
  dir.write("DATANORM.001", header("04", "EUR"));
  // The price rules also write the currency into the variable they were given.
  read("DATANORM.001", price_import_rules(untouched));
  EXPECT_EQ(untouched, 3);
  data_currency = 1;
  read("DATANORM.001", group_import_rules());
  EXPECT_EQ(data_currency, 1) << "the group import reads no currency";
}

TEST_F(RecordReaderTest, HeaderWithTheVersionOnePlaceLaterIsAccepted) {
  // The header is built with an empty version and currency, and its line end is removed so that "
  // 04eur" puts the version one place later.
  std::string shifted = header("", "");
  shifted.resize(shifted.size() - 2);  // without its line end
  shifted += " 04eur\r\n";
  dir.write("DATANORM.001", shifted + "A;N;1\n");
  data_currency = 1;
  read("DATANORM.001", article_rules());
  EXPECT_EQ(state.result_code, kResultFinished);
  EXPECT_EQ(data_currency, 3);
  EXPECT_EQ(handler.events, (Events{"header", "A:A;N;1", "end", "closed"}));
}

TEST_F(RecordReaderTest, NumberedSetIsReadUpToTheFirstMissingNumber) {
  dir.write("DATANORM.001", header("04") + "A;N;1\n");
  dir.write("DATANORM.002", header("04") + "A;N;2\n");
  dir.write("DATANORM.004", header("04") + "A;N;4\n");
  state.first_file = true;
  // A name without an extension reads .001, .002 and so on up to the first missing number, so .004
  // is never opened; only the first file is asked about.
  read("DATANORM", article_rules());
  EXPECT_EQ(host.file_names, (Events{dir.file("DATANORM.001"), dir.file("DATANORM.002")}));
  EXPECT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(handler.events,
            (Events{"header", "A:A;N;1", "end", "closed", "header", "A:A;N;2", "end", "closed"}));
  EXPECT_EQ(state.result_code, kResultFinished);
  EXPECT_FALSE(state.first_file);
}

TEST_F(RecordReaderTest, NumberedSetEndsWithTheFileThatStopped) {
  dir.write("DATANORM.001", header("03") + "A;N;1\n");
  dir.write("DATANORM.002", header("04") + "A;N;2\n");
  // The wrong version in .001 ends the set, so .002 is never announced.
  read("DATANORM", article_rules());
  EXPECT_EQ(host.file_names, (Events{dir.file("DATANORM.001")}));
  EXPECT_EQ(state.result_code, kResultWrongVersion);
}

TEST_F(RecordReaderTest, NumberedSetWithoutItsFirstFileIsNotRead) {
  dir.write("DATANORM.002", header("04") + "A;N;2\n");
  read("DATANORM", article_rules());
  EXPECT_EQ(state.result_code, kResultNotRead);
  EXPECT_TRUE(state.stop);
  EXPECT_EQ(status.kind(), ErrorKind::not_found);
  EXPECT_TRUE(handler.events.empty());
}

TEST_F(RecordReaderTest, OnlyTheFileNameDecidesBetweenSetAndSingleFile) {
  // The dot in the directory name does not make the path a single file; only the file name's
  // extension decides.
  std::filesystem::create_directory(dir.file("lieferung.2024"));
  dir.write("lieferung.2024/DATANORM.001", "A;N;1\n");
  dir.write("lieferung.2024/DATANORM.WRG", "S;N;1;x\n");
  read("lieferung.2024/DATANORM", article_rules());
  EXPECT_EQ(handler.events, (Events{"A:A;N;1", "end", "closed"}));
  handler.events.clear();
  read("lieferung.2024/DATANORM.WRG", group_import_rules());
  EXPECT_EQ(handler.events, (Events{"S:S;N;1;x", "end", "closed"}));
  EXPECT_EQ(host.file_names.size(), 1u) << "a single file is not announced";
}

TEST_F(RecordReaderTest, HandlerFailureStopsTheFileWithResultTwo) {
  dir.write("DATANORM.001", "A;N;1\nA;N;2\nA;N;3\n");
  handler.fail_on_line = 2;
  read("DATANORM.001", article_rules());
  EXPECT_EQ(handler.events, (Events{"A:A;N;1", "A:A;N;2", "closed"}));
  EXPECT_EQ(state.result_code, kResultNotRead);
  EXPECT_TRUE(state.stop);
  // The handler's failure comes back unchanged as the reader's status.
  EXPECT_EQ(status.kind(), ErrorKind::no_space);
}

// Serves a file whose reads fail from a chosen offset on.
class FailingReadEnv final : public EnvWrapper {
 public:
  FailingReadEnv(std::string bytes, std::int64_t fail_at)
      : EnvWrapper(posix_env()), bytes_(std::move(bytes)), fail_at_(fail_at) {}
  // Every open, whatever its path, gets a fresh StringFile over the same bytes that fails from
  // fail_at_ on.
  Status open_file(const std::string& path, OpenMode, std::unique_ptr<File>* out) override {
    auto file = std::make_unique<test::StringFile>(bytes_, path);
    file->fail_at = fail_at_;
    *out = std::move(file);
    return {};
  }

 private:
  std::string bytes_;
  std::int64_t fail_at_;
};

TEST_F(RecordReaderTest, ReadFailureIsNotTakenForTheEndOfTheFile) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += "A;N;" + std::to_string(i) + "\n";
  // Reads are meant to fail 10 bytes into the second block, after records of the first block have
  // been handed over.
  FailingReadEnv env(bytes, LineReader::kBlockSize + 10);
  RecordReader reader(env, host, state, article_rules());
  // read_file reads this one name as a single file, through the wrapping Env.
  reader.read_file("DATANORM.001", handler);
  EXPECT_EQ(state.result_code, kResultNotRead);
  EXPECT_TRUE(state.stop);
  EXPECT_EQ(reader.status().kind(), ErrorKind::io);
  EXPECT_EQ(handler.events.back(), "closed");
  // The event before "closed" is not "end": a failed read is not reported as the end of the file.
  EXPECT_NE(handler.events[handler.events.size() - 2], "end");
}

}  // namespace
}  // namespace dn
