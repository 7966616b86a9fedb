#include "import/article_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "import/discount_import.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "support/datanorm_input.h"
#include "support/recording_host.h"
#include "support/store_view.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using Numbers = std::vector<std::string>;

const std::string kMissingB1 =
    "Artikel 2\nist noch nicht angelegt !\nB-Eintrag wird nicht \u00fcbernommen.";

std::string header_eur() {
  return test::header_line("04EUR");
}

ArticleImportOptions dialog(std::string supplier = "") {
  ArticleImportOptions o;
  o.supplier = std::move(supplier);
  o.interactive = true;
  return o;
}

class ArticleImportTest : public ::testing::Test {
 protected:
  ArticleImportTest() { EXPECT_TRUE(stores.open_stores().ok()); }

  // Writes `content` as DATANORM.001 and imports it as started from the dialog.
  Status import(const std::string& content, const ArticleImportOptions& options = dialog()) {
    dir.write("DATANORM.001", content);
    return import_articles(stores, host, state, data_currency, dir.file("DATANORM.001"), options);
  }
  // The same as an unattended run: no host, no dialog options.
  Status import_unattended(const std::string& content) {
    dir.write("DATANORM.001", content);
    NullHost none;
    return import_articles(stores, none, state, data_currency, dir.file("DATANORM.001"),
                           ArticleImportOptions{});
  }
  void discount_groups(const std::string& content) {
    dir.write("DATANORM.RAB", content);
    NullHost none;
    ImportState s;
    ASSERT_TRUE(import_discount_groups(stores, none, s, dir.file("DATANORM.RAB")).ok());
  }
  test::StoreView view() { return test::StoreView(dir.path()); }
  ArticleRecord stored(const std::string& number) {
    std::optional<ArticleRecord> r = view().article(number);
    EXPECT_TRUE(r.has_value()) << number;
    return r.value_or(ArticleRecord());
  }

  test::TempDir dir;
  StoreSet stores{posix_env(), dir.path()};
  test::RecordingHost host;
  ImportState state;
  std::int16_t data_currency = 1;
};

TEST_F(ArticleImportTest, AnArticleAndItsBRecordMakeOneRecord) {
  ASSERT_TRUE(import(header_eur() +
                         "A;N;4711;;Mantelleitung NYM-J;3x1,5 mm\xFD;1;2;m;12345;R1;123;LT9;\r\n"
                         // the last line, without a line feed
                         "B;N;4711;ABCDEFGHIJKLMNOPQRST;;K-12;1;150;1,25;4001234567890;;45678",
                     dialog("Gro\u00DFhandel M\u00FCller & S\u00F6hne"))
                  .ok());
  EXPECT_EQ(state.result_code, kResultFinished);
  EXPECT_EQ(data_currency, 3);
  test::StoreView v = view();
  ASSERT_EQ(v.numbers(), Numbers{"4711"});
  const ArticleRecord a = *v.article("4711");
  EXPECT_EQ(a.text(article_field::short_text1), "Mantelleitung NYM-J");
  EXPECT_EQ(a.text(article_field::short_text2), "3x1,5 mm\xB2");  // code page 850 converted
  EXPECT_EQ(a.price_unit(), 100);
  EXPECT_EQ(a.text(article_field::unit), "m");
  EXPECT_EQ(a.gross_price(), 12345);
  EXPECT_EQ(a.net_price(), 12345);  // group R1 is unknown: net = gross
  EXPECT_EQ(a.text(article_field::discount_group), "R1");
  EXPECT_EQ(a.main_group(), "123");
  EXPECT_EQ(a.text(article_field::long_text_key), "LT9");
  EXPECT_EQ(a.bytes[article_field::flags], 8);
  EXPECT_EQ(a.text(article_field::type), "ABCDEFGHIJKLMNOP");  // 16 characters
  EXPECT_EQ(a.text(article_field::catalogue_page), "K-12");
  EXPECT_EQ(a.copper_kind(), '1');
  EXPECT_EQ(a.copper_base(), 150);
  EXPECT_FLOAT_EQ(a.copper_weight(), 1.25f);
  EXPECT_EQ(a.text(article_field::ean), "4001234567890");
  EXPECT_EQ(a.text(article_field::product_group), "45678");
  EXPECT_EQ(a.text(article_field::supplier), "Gro\xDFhandel M\xFCller & ");  // 20, Windows-1252
  EXPECT_EQ(host.counters, (std::vector<std::pair<Counter, long>>{{Counter::articles, 1}}));
  EXPECT_TRUE(host.messages.empty());
}

// Unattended, "N" inserts without looking: the stored article stays, a second one with the
// same number is added, and its "B" record goes to the buffered one, not to a looked-up one.
TEST_F(ArticleImportTest, UnattendedNewRecordsAddAnArticleWithoutLookingAndMergeWithoutLookup) {
  ASSERT_TRUE(import_unattended("A;N;1;;alt;\n").ok());
  ASSERT_TRUE(import_unattended("A;N;1;;neu;\nB;N;1;Typ;\n").ok());
  std::vector<ArticleRecord> all = view().articles();
  ASSERT_EQ(all.size(), 2u);
  for (const ArticleRecord& a : all) {
    const bool is_new = a.text(article_field::short_text1) == "neu";
    EXPECT_EQ(a.text(article_field::type), is_new ? "Typ" : "")
        << a.text(article_field::short_text1);
  }
}

// A "B" record with code "L" between an "A" record and its "B" record moves the place the
// "A" record wrote to; the merge must follow it and never overwrite another article.
TEST_F(ArticleImportTest, TheMergeWritesWhereTheBufferedArticleStandsNow) {
  struct Case {
    const char* removed;
    Numbers numbers;
    bool merged;
  } cases[] = {
      {"1", {"2", "3"}, true},   // removed before it: one place lower
      {"3", {"1", "2"}, true},   // removed behind it: the same place
      {"2", {"1", "3"}, false},  // the buffered article itself: the lookup way, not found
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    test::TempDir fresh;
    StoreSet set(posix_env(), fresh.path());
    ASSERT_TRUE(set.open_stores().ok());
    test::RecordingHost h;
    ImportState s;
    fresh.write("A.001", "A;N;1;;eins;\nA;N;3;;drei;\n");
    ASSERT_TRUE(import_articles(set, h, s, data_currency, fresh.file("A.001"), dialog()).ok());
    fresh.write("B.001", "A;N;2;;zwei;\nB;L;" + std::string(c.removed) + ";\nB;N;2;Typ;\n");
    ASSERT_TRUE(import_articles(set, h, s, data_currency, fresh.file("B.001"), dialog()).ok());

    test::StoreView v(fresh.path());
    EXPECT_EQ(v.numbers(), c.numbers);
    for (const ArticleRecord& a : v.articles()) {
      const bool two = a.number() == "2";
      EXPECT_EQ(a.text(article_field::type), two ? "Typ" : "") << a.number();
      EXPECT_EQ(a.text(article_field::short_text1), two                 ? "zwei"
                                                    : a.number() == "1" ? "eins"
                                                                        : "drei");
    }
    if (c.merged) {
      EXPECT_TRUE(h.messages.empty());
    } else {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text, kMissingB1);
    }
  }
}

TEST_F(ArticleImportTest, ADRecordBetweenAnArticleAndItsBRecordKeepsTheOwnTextFlag) {
  ASSERT_TRUE(import("A;N;5;;x;\nD;N;5;1;F;;Zeile;\nB;N;5;Typ;\n").ok());
  const ArticleRecord a = stored("5");
  EXPECT_EQ(a.has_own_text(), 1);
  EXPECT_EQ(a.text(article_field::type), "Typ");
  EXPECT_EQ(view().text(kOwnTextMarker, "5"), "}Zeile\r\n~");
}

TEST_F(ArticleImportTest, ANewBRecordForAnUnknownArticleWarnsWithItsNumber) {
  ASSERT_TRUE(import("A;N;1;;x;\nB;N;2;Typ;\nB;A;3;Typ;\n").ok());
  ASSERT_EQ(host.messages.size(), 1u);  // the change record is dropped silently
  EXPECT_EQ(host.messages[0].caption, "DATANORM Tessaro");
  EXPECT_EQ(host.messages[0].text, kMissingB1);
  EXPECT_EQ(host.messages[0].icon, Icon::warning);
  EXPECT_EQ(view().numbers(), Numbers{"1"});
  EXPECT_EQ(stored("1").text(article_field::type), "");
}

TEST_F(ArticleImportTest, AChangeRecordCreatesAnUnknownArticleOnlyWithTheOption) {
  const std::string change = "A;A;7;;neu;;1;;;500;\n";
  ASSERT_TRUE(import(change).ok());
  EXPECT_TRUE(view().numbers().empty());
  EXPECT_EQ(host.counters.back(), (std::pair<Counter, long>{Counter::articles, 0}));

  ArticleImportOptions create = dialog();
  create.create_missing = true;
  ASSERT_TRUE(import(change, create).ok());
  const ArticleRecord a = stored("7");
  EXPECT_EQ(a.text(article_field::short_text1), "neu");
  EXPECT_EQ(a.gross_price(), 500);
}

TEST_F(ArticleImportTest, NewAndChangeRecordsForAStoredArticle) {
  ASSERT_TRUE(import("A;N;8;;alt;zwei;1;;;100;\nB;N;8;Typ;;;;;;4000000000008;\n"
                     "D;N;8;1;F;;Text;\n",
                     dialog("Lieferant"))
                  .ok());
  // A change takes the record's fields onto the stored article; the empty supplier box
  // empties the supplier.
  ASSERT_TRUE(import("A;A;8;;eins;\n").ok());
  ArticleRecord a = stored("8");
  EXPECT_EQ(a.text(article_field::short_text1), "eins");
  EXPECT_EQ(a.text(article_field::short_text2), "zwei");
  EXPECT_EQ(a.text(article_field::type), "Typ");
  EXPECT_EQ(a.gross_price(), 100);
  EXPECT_EQ(a.text(article_field::supplier), "");
  EXPECT_EQ(a.has_own_text(), 1);
  // "N" replaces the stored article as a whole.
  ASSERT_TRUE(import("A;N;8;;neu;\n").ok());
  EXPECT_EQ(view().numbers(), Numbers{"8"});
  a = stored("8");
  EXPECT_EQ(a.text(article_field::short_text1), "neu");
  EXPECT_EQ(a.text(article_field::short_text2), "");
  EXPECT_EQ(a.text(article_field::type), "");
  EXPECT_EQ(a.text(article_field::ean), "");
  EXPECT_EQ(a.has_own_text(), 0);
}

TEST_F(ArticleImportTest, PricesByPriceKindAndDiscountGroup) {
  discount_groups(
      "R;N;P25;1;2500;Rabatt 25 %;\nR;N;M80;2;800;Faktor 0,8;\nR;N;Z25;3;2500;Zuschlag;\n");
  ASSERT_TRUE(import("A;N;0;;;;;;;10000;;\n"  // no price kind yet: no price taken
                     "A;N;1;;;;1;3;;10000;P25;\n"
                     "A;N;2;;;;1;1;;10000;M80;\n"
                     "A;N;3;;;;1;;;10000;Z25;\n"
                     "A;N;4;;;;2;;;10000;P25;\n"
                     "A;N;5;;;;;;;10000;;\n"  // kind 2 carried over
                     "A;N;6;;;;1;;;10000;XX;\n"
                     "A;N;7;;;;9;;;10000;P25;\n")
                  .ok());
  struct Expect {
    const char* number;
    std::int32_t gross;
    std::int32_t net;
    const char* group_text;
    std::int16_t unit;
  } expected[] = {
      {"0", 0, 0, "", 1},
      {"1", 10000, 7500, "Rabatt 25 %", 1000},
      {"2", 10000, 8000, "Faktor 0,8", 10},
      {"3", 10000, 12500, "Zuschlag", 1},
      {"4", 0, 7500, "Rabatt 25 %", 1},
      {"5", 0, 10000, "", 1},
      {"6", 10000, 10000, "", 1},
      {"7", 0, 0, "", 1},
  };
  for (const Expect& e : expected) {
    const ArticleRecord a = stored(e.number);
    EXPECT_EQ(a.gross_price(), e.gross) << e.number;
    EXPECT_EQ(a.net_price(), e.net) << e.number;
    EXPECT_EQ(a.text(article_field::discount_text), e.group_text) << e.number;
    EXPECT_EQ(a.price_unit(), e.unit) << e.number;
  }
}

TEST_F(ArticleImportTest, TextBlocksCollectTheirLines) {
  ASSERT_TRUE(import("T;N;100;;;;Zeile 1;;;Zeile 2;\n"
                     "T;N;100;;;;Zeile 3;;;;\n"
                     "E;N;200;;;;L\x84nge $$$ mm;;;;\n"
                     "T;N;300;;;;a;;;b;\n"
                     "\n   \r\n"  // empty lines inside a block neither end nor split it
                     "T;;300;;;;c;;;d;\n"
                     "A;N;1;;x;\n")
                  .ok());
  test::StoreView v = view();
  EXPECT_EQ(v.text(kTextBlockMarker, "100"), "Zeile 1\r\nZeile 2\r\nZeile 3\r\n\r\n");
  EXPECT_EQ(v.text(kInsertTextMarker, "200"), "L\xE4nge $$$ mm\r\n\r\n");
  EXPECT_EQ(v.text(kTextBlockMarker, "300"), "a\r\nb\r\nc\r\nd\r\n");
  EXPECT_EQ(v.text_count(), 3);
  EXPECT_EQ(host.counters.front(), (std::pair<Counter, long>{Counter::texts, 0}));
  EXPECT_EQ(host.counters.back(), (std::pair<Counter, long>{Counter::articles, 1}));
}

TEST_F(ArticleImportTest, StoredTextsAreReplacedOverwrittenOrDeleted) {
  ASSERT_TRUE(import("T;N;100;;;;mittel lang;;;;\nT;N;200;;;;weg;\n").ok());
  const std::size_t size = dir.read("TEXT.DAT").size();
  ASSERT_TRUE(import("T;A;100;;;;kurz;\n").ok());  // not longer: in place
  EXPECT_EQ(dir.read("TEXT.DAT").size(), size);
  EXPECT_EQ(view().text(kTextBlockMarker, "100"), "kurz\r\n\r\n");
  ASSERT_TRUE(import("T;N;100;;;;viel l\x84nger als vorher;\n").ok());  // longer: anew
  EXPECT_GT(dir.read("TEXT.DAT").size(), size);
  EXPECT_EQ(view().text(kTextBlockMarker, "100"), "viel l\xE4nger als vorher\r\n\r\n");
  // "L" deletes when the block ends: at the next record that is no text record.
  ASSERT_TRUE(import("T;L;200;\nA;N;1;;x;\n").ok());
  EXPECT_EQ(view().text(kTextBlockMarker, "200"), std::nullopt);
  EXPECT_EQ(view().text_count(), 1);
}

TEST_F(ArticleImportTest, LongTextSegmentsAndTheOwnTextFlag) {
  ASSERT_TRUE(import("A;N;77;;x;\n"
                     "D;N;77;1;T;100;;2;F;;Frei~text;\n"
                     "D;N;77;3;E;2~0;12$5~$;4;Z;;nicht gelesen;\n"
                     "D;N;77;5;;;;6;F;;zweite H\x84lfte;\n"
                     "D;N;77;7;F;;~~lange~Zeile mit \x94 und ~ an~~ vielen Stellen~~;\n")
                  .ok());
  EXPECT_EQ(stored("77").has_own_text(), 1);
  // A "~" of the input must not split a segment: it is stored as a blank.
  EXPECT_EQ(view().text(kOwnTextMarker, "77"),
            "{100~}Frei text\r\n~|2 0~12$5 $~}zweite H\xE4lfte\r\n~"
            "}  lange Zeile mit \xF6 und   an   vielen Stellen  \r\n~");
}

TEST_F(ArticleImportTest, TextsOfAnotherKindWithTheSameNumberAreTextsOfTheirOwn) {
  ASSERT_TRUE(import("A;N;100;;x;\n"
                     "D;N;100;1;F;;eigener Text;\n"
                     "T;N;100;;;;Textblock;\n"
                     "E;N;100;;;;Einf\x81getext $$;\n"
                     "T;N;1234567890A;;;;a;\n"
                     "T;N;1234567890B;;;;b;\n")
                  .ok());
  test::StoreView v = view();
  EXPECT_EQ(v.text(kOwnTextMarker, "100"), "}eigener Text\r\n~");
  EXPECT_EQ(v.text(kTextBlockMarker, "100"), "Textblock\r\n\r\n");
  EXPECT_EQ(v.text(kInsertTextMarker, "100"), "Einf\xFCgetext $$\r\n\r\n");
  // Text numbers that agree in their first 10 characters run into one text.
  EXPECT_EQ(v.text(kTextBlockMarker, "1234567890B"), "a\r\n\r\nb\r\n\r\n");
  EXPECT_EQ(v.text_count(), 4);
}

TEST_F(ArticleImportTest, RecordsWithoutProcessingCodeOrKeyAreSkipped) {
  ASSERT_TRUE(import("A;;40;;x;\nA;N;;;x;\nB;;40;Typ;\nD;N;;1;F;;x;\nD;;40;1;F;;x;\n"
                     "T;N;;;;;x;\nT;;41;;;;x;\nE;;42;;;;x;\nA;X;;;43;\n")
                  .ok());
  test::StoreView v = view();
  EXPECT_TRUE(v.numbers().empty());
  EXPECT_EQ(v.text_count(), 0);
}

TEST_F(ArticleImportTest, NewNumberMovesTheArticleAndItsOwnText) {
  ASSERT_TRUE(import("A;N;10;;x;1;1;;;990;\nB;N;10;Typ;;;;;;4000000000010;\nD;N;10;1;F;;Text;\n"
                     "A;N;50;;y;\n")
                  .ok());
  ASSERT_TRUE(import("A;X;10;;60;\nA;X;99;;98;\n").ok());
  test::StoreView v = view();
  EXPECT_EQ(v.numbers(), (Numbers{"50", "60"}));
  const ArticleRecord a = *v.article("60");
  EXPECT_EQ(a.text(article_field::short_text2), "1");
  EXPECT_EQ(a.gross_price(), 990);
  EXPECT_EQ(a.text(article_field::type), "Typ");
  EXPECT_EQ(a.text(article_field::ean), "4000000000010");
  EXPECT_EQ(a.has_own_text(), 1);
  EXPECT_EQ(v.text(kOwnTextMarker, "60"), "}Text\r\n~");
  EXPECT_EQ(v.text(kOwnTextMarker, "10"), std::nullopt);
  EXPECT_EQ(v.text_count(), 1);
}

TEST_F(ArticleImportTest, ChangeCodedBRecordsTakeTypePageAndProductGroupFromField12) {
  ASSERT_TRUE(import("A;N;20;;x;\nB;N;20;Typ;;K1;1;100;2,5;4000000000020;;PG1;\n").ok());
  ASSERT_TRUE(import("B;A;20;Typ2;;K2;2;200;9;4999999999999;;PG2;\n", dialog("Neu")).ok());
  const ArticleRecord a = stored("20");
  EXPECT_EQ(a.text(article_field::type), "Typ2");
  EXPECT_EQ(a.text(article_field::catalogue_page), "K2");
  EXPECT_EQ(a.text(article_field::product_group), "PG2");
  EXPECT_EQ(a.text(article_field::supplier), "Neu");
  EXPECT_EQ(a.copper_kind(), '1');
  EXPECT_EQ(a.copper_base(), 100);
  EXPECT_FLOAT_EQ(a.copper_weight(), 2.5f);
  EXPECT_EQ(a.text(article_field::ean), "4000000000020");
}

// A set can split an article's records over two files: the "B" record then looks its
// article up, and takes everything, the EAN number too.
TEST_F(ArticleImportTest, ABRecordThatLooksItsArticleUpTakesTheEanToo) {
  dir.write("DATANORM.001", header_eur() + "A;N;30;;x;\n");
  dir.write("DATANORM.002", header_eur() + "B;N;30;Typ;;S.4;2;150;0,5;4000000000030;;PG;\n");
  ASSERT_TRUE(
      import_articles(stores, host, state, data_currency, dir.file("DATANORM"), dialog()).ok());
  EXPECT_EQ(host.questions.size(), 1u);
  const ArticleRecord a = stored("30");
  EXPECT_EQ(a.text(article_field::type), "Typ");
  EXPECT_EQ(a.text(article_field::ean), "4000000000030");
  EXPECT_EQ(a.copper_kind(), '2');
  EXPECT_EQ(a.text(article_field::product_group), "PG");
}

TEST_F(ArticleImportTest, AFileThatCannotBeOpenedChangesNoStoreFile) {
  ASSERT_TRUE(import("A;N;1;;x;\nT;N;5;;;;t;\n").ok());
  FileStamp articles, texts, after;
  ASSERT_TRUE(posix_env().stat_file(dir.file("ARTIKEL.IDX"), &articles).ok());
  ASSERT_TRUE(posix_env().stat_file(dir.file("TEXT.IDX"), &texts).ok());
  ASSERT_TRUE(
      import_articles(stores, host, state, data_currency, dir.file("FEHLT.001"), dialog()).ok());
  EXPECT_EQ(state.result_code, kResultNotRead);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_TRUE(posix_env().stat_file(dir.file("ARTIKEL.IDX"), &after).ok());
  EXPECT_EQ(after, articles);
  ASSERT_TRUE(posix_env().stat_file(dir.file("TEXT.IDX"), &after).ok());
  EXPECT_EQ(after, texts);
}

TEST_F(ArticleImportTest, EscapeDropsThePendingTextAndKeepsWhatWasWritten) {
  // Four lines of different lengths: every line draws a new percentage.
  const std::string content = "A;N;1;;x;\nT;N;100;;;;a;;;b;\nT;N;100;;;;c;;;d;\nA;N;2;;y;\n";
  host.escape_at_call = 3;  // before the fourth line is handled
  ASSERT_TRUE(import(content).ok());
  EXPECT_EQ(state.result_code, kResultCancelled);
  test::StoreView v = view();
  EXPECT_EQ(v.numbers(), Numbers{"1"});
  EXPECT_EQ(v.text_count(), 0);
}

TEST_F(ArticleImportTest, ATextBeyondWhatTheStoreHoldsKeepsItsWholeFirstLines) {
  const std::string line(120, 'x');
  std::string content;
  for (int i = 0; i < 200; ++i) content += "T;N;9;;;;" + line + ";;;" + line + ";\n";
  content += "A;N;1;;x;\n";
  ASSERT_TRUE(import(content).ok());
  const std::optional<std::string> text = view().text(kTextBlockMarker, "9");
  ASSERT_TRUE(text.has_value());
  const std::string one_line = line + "\r\n";
  EXPECT_EQ(text->size() % one_line.size(), 0u);
  EXPECT_GT(text->size(), 32767u - one_line.size());
  EXPECT_LE(text->size(), 32766u);
  EXPECT_GT(host.beeps, 0);
}

// Fails every write into one store file (the data file written in place, or the new index
// file of a flush).
class FailingWrites final : public EnvWrapper {
 public:
  FailingWrites(std::string file_name, OpenMode mode)
      : EnvWrapper(posix_env()), name_(std::move(file_name)), mode_(mode) {}
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    const bool hit = path.size() >= name_.size() &&
                     path.compare(path.size() - name_.size(), name_.size(), name_) == 0;
    if (hit && mode == OpenMode::create && mode_ == OpenMode::create) {
      return Status::error(ErrorKind::no_space, path, 28, Operation::write);
    }
    Status s = target().open_file(path, mode, out);
    if (s.ok() && hit && mode == mode_) *out = std::make_unique<NoWrites>(std::move(*out));
    return s;
  }

 private:
  class NoWrites final : public FileWrapper {
   public:
    using FileWrapper::FileWrapper;
    Status write_at(std::int64_t, const void*, std::size_t) override {
      return Status::error(ErrorKind::no_space, path(), 28, Operation::write);
    }
  };
  std::string name_;
  OpenMode mode_;
};

// ---------------------------------------------------------------- the bytes of the stores

// An entry of ARTIKEL.IDX, and one of TEXT.IDX for a text block.
std::string article_entry(const std::string& number, int offset) {
  return number + std::string(16 - number.size(), '\0') + test::le32(offset);
}
std::string text_block_entry(const std::string& number, int offset) {
  return "{" + number + std::string(17 - number.size(), '\0') + test::le32(offset);
}

// The article and text store files after an unattended import of `files` (the contents of
// DATANORM.001, .002, ...) into a fresh data directory: as one numbered set, or file by file.
std::vector<std::string> store_files_after(const std::vector<std::string>& files, bool as_set) {
  test::TempDir d;
  StoreSet set(posix_env(), d.path());
  EXPECT_TRUE(set.open_stores().ok());
  for (std::size_t i = 0; i < files.size(); ++i) {
    d.write("DATANORM.00" + std::to_string(i + 1), files[i]);
  }
  NullHost none;
  ImportState state;
  std::int16_t currency = 1;
  for (std::size_t i = 0; i < (as_set ? 1 : files.size()); ++i) {
    const std::string path = as_set ? "DATANORM" : "DATANORM.00" + std::to_string(i + 1);
    EXPECT_TRUE(
        import_articles(set, none, state, currency, d.file(path), ArticleImportOptions{}).ok());
    EXPECT_EQ(state.result_code, kResultFinished);
  }
  return {d.read("ARTIKEL.IDX"), d.read("ARTIKEL.DAT"), d.read("TEXT.IDX"), d.read("TEXT.DAT")};
}

// A numbered set writes its indexes back after every file, so it leaves the bytes that
// importing its files one after another leaves: behind the valid entries, the entries of
// what a later file removed; a store emptied by one file starts again at offset 0.
TEST(ArticleImportBytes, ASetLeavesTheFilesOfItsFilesImportedOneAfterAnother) {
  const std::string a8001 = "A;N;8001;00;Eins;;1;;Stk;1000;;;;\n";
  const std::string a8002 = "A;N;8002;00;Zwei;;;;;;;;;\n";
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string article_index, text_index;
    std::size_t article_data;
  } cases[] = {
      {"a removal",
       {a8001 + a8002, "A;L;8002;00;\n"},
       test::le32(0) + article_entry("8001", 0) + article_entry("8002", 302),
       std::string(4, '\xFF'),
       604},
      {"a text removal",
       {"T;N;TX1;;1;;a;2;;;\nT;N;TX2;;1;;b;2;;;\n", "T;L;TX2;\n"},
       std::string(4, '\xFF'),
       test::le32(0) + text_block_entry("TX1", 0) + text_block_entry("TX2", 26),
       0},
      {"the store emptied and filled again",
       {a8001 + "T;N;TX1;;1;;a;2;;;\n", "A;L;8001;\nT;L;TX1;\n",
        "A;N;9;00;Neu;\nT;N;TX2;;1;;bb;2;;;\n"},
       test::le32(0) + article_entry("9", 0),
       test::le32(0) + text_block_entry("TX2", 0),
       302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> set = store_files_after(c.files, true);
    EXPECT_EQ(set[0], c.article_index);
    EXPECT_EQ(set[1].size(), c.article_data);
    EXPECT_EQ(set[2], c.text_index);
    EXPECT_EQ(set, store_files_after(c.files, false));
  }
}

// The text index is written once, but as every insert and removal rewriting it in place
// leaves it: a removal leaves the former last entry behind the new last one.
TEST_F(ArticleImportTest, TheTextIndexHoldsWhatRewritingItInPlaceLeaves) {
  ASSERT_TRUE(import_unattended("T;N;X;;1;;eins;2;;;\nT;N;Y;;1;;zwei;2;;;\nA;N;1;00;a;;;;;;;;;\n"
                                "T;L;X;\nA;N;2;00;b;;;;;;;;;\n")
                  .ok());
  EXPECT_EQ(dir.read("TEXT.IDX"),
            test::le32(0) + text_block_entry("Y", 29) + text_block_entry("Y", 29));
}

// The only text of the store, replaced by a longer one, starts TEXT.DAT anew.
TEST_F(ArticleImportTest, TheOnlyTextReplacedByALongerOneStartsTheDataFileAnew) {
  ASSERT_TRUE(import_unattended("T;N;5;;1;;kurz;\n").ok());
  ASSERT_TRUE(import_unattended("T;N;5;;1;;viel l\x84nger;\n").ok());
  const std::string body = "viel l\xE4nger\r\n\r\n";
  EXPECT_EQ(dir.read("TEXT.DAT").size(), 20 + body.size() + 1);
  EXPECT_EQ(dir.read("TEXT.DAT").substr(20), body + '\0');
  EXPECT_EQ(dir.read("TEXT.IDX"), test::le32(0) + text_block_entry("5", 0));
}

// A deleting "D" record marks its article as having a long text of its own, as any "D"
// record does.
TEST_F(ArticleImportTest, ADeletingDRecordSetsTheOwnTextFlag) {
  ASSERT_TRUE(import_unattended("A;N;5;;x;\nD;L;5;\n").ok());
  EXPECT_EQ(dir.read("ARTIKEL.DAT").substr(204, 4), test::le32(1));
}

TEST_F(ArticleImportTest, AFailedStoreWriteStopsTheImportAndKeepsTheIndexFiles) {
  struct Case {
    const char* name;
    const char* file;
    OpenMode mode;
    const char* first_article;  // a change written in place before the failure stays
  } cases[] = {
      {"record written in place", "ARTIKEL.DAT", OpenMode::change, "alt"},
      {"article index not written", "ARTIKEL.IDX.tmp", OpenMode::create, "ge\xE4ndert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir fresh;
    {
      StoreSet set(posix_env(), fresh.path());
      ASSERT_TRUE(set.open_stores().ok());
      fresh.write("A.001", "A;N;1;;alt;\nT;N;5;;;;alt;\n");
      ASSERT_TRUE(
          import_articles(set, host, state, data_currency, fresh.file("A.001"), dialog()).ok());
    }
    const std::string article_index = fresh.read("ARTIKEL.IDX");

    FailingWrites env(c.file, c.mode);
    StoreSet set(env, fresh.path());
    ASSERT_TRUE(set.open_stores().ok());
    test::RecordingHost h;
    fresh.write("B.001", "A;N;2;;neu;\nA;A;1;;ge\x84ndert;\nA;N;3;;neu;\n");
    Status s = import_articles(set, h, state, data_currency, fresh.file("B.001"), dialog());
    EXPECT_EQ(s.kind(), ErrorKind::no_space);
    EXPECT_EQ(state.result_code, kResultNotRead);
    EXPECT_EQ(state.failure.to_string(), s.to_string());  // for the unattended run's line
    EXPECT_TRUE(state.stop);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].caption, kCaption);
    EXPECT_EQ(h.messages[0].text, "Fehler beim Schreiben von " + fresh.file(c.file) +
                                      ": kein Platz mehr auf dem Datentr\u00e4ger.");
    EXPECT_EQ(h.messages[0].icon, Icon::error);

    // The index file holds the state before the import, and so does the store in memory.
    EXPECT_EQ(fresh.read("ARTIKEL.IDX"), article_index);
    EXPECT_EQ(set.articles().article_last(), 0);
    test::StoreView v(fresh.path());
    EXPECT_EQ(v.numbers(), Numbers{"1"});
    EXPECT_EQ(v.article("1")->text(article_field::short_text1), c.first_article);
    EXPECT_EQ(v.text(kTextBlockMarker, "5"), "alt\r\n\r\n");
  }
}

}  // namespace
}  // namespace dn
