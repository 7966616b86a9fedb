#include "import/price_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/article_import.h"
#include "import/discount_import.h"
#include "support/recording_host.h"
#include "support/store_view.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

// Articles 1, 2 and 3, each gross 10000 and net 9000 from the discount group P10, and the
// discount groups P10, M80 (multiplier 0.8) and Z25 (surcharge 25 %).
class PriceImportTest : public ::testing::Test {
 protected:
  PriceImportTest() {
    EXPECT_TRUE(stores.open_stores().ok());
    NullHost none;
    ImportState s;
    dir.write("DATANORM.RAB",
              "R;N;P10;1;1000;Rabatt 10;\nR;N;M80;2;800;Faktor;\nR;N;Z25;3;2500;Zuschlag;\n");
    EXPECT_TRUE(import_discount_groups(stores, none, s, dir.file("DATANORM.RAB")).ok());
    dir.write("DATANORM.001",
              "A;N;1;;;;1;;;10000;P10;\nA;N;2;;;;1;;;10000;P10;\nA;N;3;;;;1;;;10000;P10;\n");
    EXPECT_TRUE(import_articles(stores, none, s, data_currency, dir.file("DATANORM.001"),
                                ArticleImportOptions{})
                    .ok());
  }

  Status import(const std::string& content) {
    dir.write("DATPREIS.001", content);
    return import_prices(stores, host, state, data_currency, dir.file("DATPREIS.001"));
  }
  ArticleRecord stored(const std::string& number) {
    return test::StoreView(dir.path()).article(number).value_or(ArticleRecord());
  }

  test::TempDir dir;
  StoreSet stores{posix_env(), dir.path()};
  test::RecordingHost host;
  ImportState state;
  std::int16_t data_currency = 1;
};

TEST_F(PriceImportTest, PriceKindsAndAdjustments) {
  struct Case {
    const char* line;
    std::int32_t gross;
    std::int32_t net;
    const char* group;
    const char* group_text;
  } cases[] = {
      {"P;A;1;1;20000;1;1000;", 20000, 18000, "P10", "Rabatt 10"},
      {"P;A;1;1;20000;1;1000;3;500;", 20000, 18900, "P10", "Rabatt 10"},
      {"P;A;1;1;20000;1;1000;2;800;3;500;", 20000, 15120, "P10", "Rabatt 10"},
      {"P;A;1;2;15000;", 10000, 15000, "P10", "Rabatt 10"},
      // Without a first adjustment the net price is not started anew: 9000 less 10 %.
      {"P;A;1;1;20000;;;1;1000;", 20000, 8100, "P10", "Rabatt 10"},
      // A discount group counts only first under a new gross price, anywhere under a net price.
      {"P;A;1;1;20000;1;1000;0;M80;", 20000, 18000, "P10", "Rabatt 10"},
      {"P;A;1;2;20000;1;1000;0;M80;", 10000, 14400, "M80", "Faktor"},
      {"P;A;1;1;20000;0;M80;", 20000, 16000, "M80", "Faktor"},
      {"P;A;1;1;20000;0;Z25;", 20000, 25000, "Z25", "Zuschlag"},
      {"P;A;1;1;20000;0;XX;", 20000, 20000, "XX", "Rabatt 10"},
      {"P;A;1;2;20000;0;XX;", 10000, 20000, "XX", "Rabatt 10"},
      {"P;A;1;1;20000;0;;1;1000;", 20000, 18000, "P10", "Rabatt 10"},
      {"P;A;1;1;20000;7;1000;", 20000, 9000, "P10", "Rabatt 10"},  // no kind 0-3 first
      // Nothing changes: another processing code, price kind 0 or none, no price.
      {"P;N;1;1;20000;", 10000, 9000, "P10", "Rabatt 10"},
      {"P;A;1;0;20000;", 10000, 9000, "P10", "Rabatt 10"},
      {"P;A;1;;20000;", 10000, 9000, "P10", "Rabatt 10"},
      {"P;A;1;1;;1;1000;", 10000, 9000, "P10", "Rabatt 10"},
      {"P;A;1;9;20000;1;1000;", 10000, 9000, "P10", "Rabatt 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ASSERT_TRUE(import("P;A;1;1;10000;0;P10;\n" + std::string(c.line) + "\n").ok());
    const ArticleRecord a = stored("1");
    EXPECT_EQ(a.gross_price(), c.gross);
    EXPECT_EQ(a.net_price(), c.net);
    EXPECT_EQ(a.text(article_field::discount_group), c.group);
    EXPECT_EQ(a.text(article_field::discount_text), c.group_text);
  }
}

TEST_F(PriceImportTest, EachBlockOfALineStandsOnItsOwn) {
  const std::string before = dir.read("ARTIKEL.IDX");
  ASSERT_TRUE(import("P;A;1;1;20000;;;;;;;999;1;30000;;;;;;;3;1;40000;;;;;;\n"
                     "K;A;2;1;1;\n"
                     "P;A;2;2;500;\n")
                  .ok());
  EXPECT_EQ(stored("1").gross_price(), 20000);
  EXPECT_EQ(stored("2").net_price(), 500);
  EXPECT_EQ(stored("3").gross_price(), 40000);
  EXPECT_EQ(stored("999").number(), "");
  EXPECT_EQ(host.counters, (std::vector<std::pair<Counter, long>>{{Counter::updated, 1},
                                                                  {Counter::updated, 1},
                                                                  {Counter::updated, 2},
                                                                  {Counter::updated, 3},
                                                                  {Counter::updated, 3},
                                                                  {Counter::updated, 3}}));
  EXPECT_EQ(dir.read("ARTIKEL.IDX"), before);  // prices change in place: no index written
  EXPECT_EQ(state.result_code, kResultFinished);
}

// A line keeps 299 characters (its buffer of 300 bytes holds them and the NUL): a block
// whose price would start with the 300th character has no price and changes nothing.
TEST_F(PriceImportTest, ALongLineEndsAfter299Characters) {
  std::string line = "P;A;2;1;20000;1;" + std::string(270, ' ') + "1000;;;;;3;1;";
  ASSERT_EQ(line.size(), 299u);
  ASSERT_TRUE(import(line + "30000;;;;;;\n").ok());
  EXPECT_EQ(stored("2").net_price(), 18000);
  const std::string dat = dir.read("ARTIKEL.DAT");
  EXPECT_EQ(dat.substr(2 * 302 + 210, 8), test::le32(10000) + test::le32(9000));  // article 3
}

TEST_F(PriceImportTest, TheCounterStartsAgainForEachFileOfASet) {
  dir.write("DATPREIS.001", "P;A;1;1;1;\nP;A;2;1;2;\n");
  dir.write("DATPREIS.002", "P;A;3;1;3;\n");
  ASSERT_TRUE(import_prices(stores, host, state, data_currency, dir.file("DATPREIS")).ok());
  EXPECT_EQ(host.counters.back(), (std::pair<Counter, long>{Counter::updated, 1}));
  EXPECT_EQ(stored("3").gross_price(), 3);
}

}  // namespace
}  // namespace dn

namespace dn {
namespace {

// RABATT.DAT cut behind its first group: the entries of M80 and Z25 point behind its end.
// An import that needs one of them cannot compute the net price and must not write one
// without the group: it ends with result code 2, says why, and the article keeps its price
// (the price import) or is not added (the article import).
TEST_F(PriceImportTest, ADiscountGroupThatCannotBeReadEndsTheImport) {
  dir.write("RABATT.DAT", dir.read("RABATT.DAT").substr(0, 52));
  const std::string article_index = dir.read("ARTIKEL.IDX");
  const std::string damaged =
      dir.file("RABATT.DAT") + " ist besch\u00e4digt. Bitte die Dateien testen und reorganisieren.";
  const struct {
    const char* name;
    Status (*run)(StoreSet&, Host&, ImportState&, const test::TempDir&);
  } runs[] = {
      {"prices",
       [](StoreSet& s, Host& h, ImportState& st, const test::TempDir& d) {
         d.write("DATPREIS.001", "P;A;1;1;20000;0;M80;\n");
         std::int16_t currency = 1;
         return import_prices(s, h, st, currency, d.file("DATPREIS.001"));
       }},
      {"articles",
       [](StoreSet& s, Host& h, ImportState& st, const test::TempDir& d) {
         d.write("NEU.001", "A;N;4;;;;1;;;10000;Z25;\n");
         std::int16_t currency = 1;
         ArticleImportOptions options;
         options.interactive = true;
         return import_articles(s, h, st, currency, d.file("NEU.001"), options);
       }},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.name);
    StoreSet fresh(posix_env(), dir.path());  // nothing of the file kept from before
    ASSERT_TRUE(fresh.open_stores().ok());
    test::RecordingHost h;
    ImportState st;
    const Status s = run.run(fresh, h, st, dir);
    EXPECT_EQ(s.kind(), ErrorKind::damaged);
    EXPECT_EQ(st.result_code, kResultNotRead);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, damaged);
    EXPECT_EQ(dir.read("ARTIKEL.IDX"), article_index);
    EXPECT_EQ(stored("1").gross_price(), 10000);
  }
}

}  // namespace
}  // namespace dn
