// The sample delivery under samples/ (what scripts/run imports on a fresh clone): it must stay
// a wholesaler's files byte for byte, and the four unattended imports must take all of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "browse/long_text_view.h"
#include "browse/price_format.h"
#include "maintenance/store_test.h"
#include "shell/command_line.h"
#include "stores/article_store.h"
#include "stores/text_store.h"
#include "support/recording_host.h"
#include "support/store_view.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

const std::string kSamples = DATANORM_SAMPLES_DIR;

std::string read_sample(const std::string& name) {
  std::ifstream in(kSamples + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A checkout that converted line ends or code pages would still import, only wrongly:
// check the bytes as the wholesaler's files have them.
TEST(SampleDelivery, FilesAreCodePage850WithCrLf) {
  for (const char* name :
       {"DATANORM.WRG", "DATANORM.RAB", "DATANORM.001", "DATANORM.002", "DATPREIS.001"}) {
    SCOPED_TRACE(name);
    const std::string file = read_sample(name);
    ASSERT_GT(file.size(), 130u);
    // The 128-character header of version 04 in euro; the supplier's name holds a "ß".
    EXPECT_EQ(file.substr(0, 8), "V 010325");
    EXPECT_EQ(file.substr(123, 7), "04EUR\r\n");
    EXPECT_NE(file.substr(8, 40).find("Gro\xE1handel"), std::string::npos);
    EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
    for (std::size_t lf = file.find('\n'); lf != std::string::npos; lf = file.find('\n', lf + 1)) {
      ASSERT_EQ(file[lf - 1], '\r') << "line feed without carriage return at byte " << lf;
    }
  }
}

class SampleImport : public ::testing::Test {
 protected:
  SampleImport() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(data_.path());
  }
  ~SampleImport() override { std::filesystem::current_path(previous_); }

  // What scripts/run does on first use.
  void import_all() {
    const std::pair<const char*, const char*> runs[] = {{"1", "DATANORM.WRG"},
                                                        {"2", "DATANORM.RAB"},
                                                        {"3", "DATANORM"},  // .001 and .002
                                                        {"4", "DATPREIS.001"}};
    for (const auto& [mode, file] : runs) {
      std::ostringstream out, err;
      ASSERT_EQ(
          run_command_line(posix_env(), {mode, kSamples + file}, lock_.file("lock"), out, err), 0)
          << file;
      ASSERT_EQ(out.str() + err.str(), "") << file;
    }
  }

  test::TempDir data_;
  test::TempDir lock_;
  std::filesystem::path previous_;
};

TEST_F(SampleImport, EveryFileIsTakenWhole) {
  import_all();
  test::StoreView view(data_.path());
  const std::vector<std::string> numbers = view.numbers();
  ASSERT_EQ(numbers.size(), 48u);
  EXPECT_EQ(numbers.front(), "1010015");  // first of DATANORM.001
  EXPECT_EQ(numbers.back(), "5030440");   // last of DATANORM.002
  EXPECT_EQ(view.groups().size(), 27u);   // 5 main groups, 22 product groups
  // 21 articles' own texts, three text blocks, one insert text.
  EXPECT_EQ(view.text_count(), 25);
  EXPECT_EQ(data_.read("DATANORM.INI"), "[PARAM]\r\nWAEHRUNG=3\r\n");

  // Keys padded with blanks ("DOS ", "VT  ") lose them; the articles' discount groups find them.
  std::vector<std::string> keys;
  for (const DiscountRecord& d : view.discounts()) keys.emplace_back(d.group());
  EXPECT_EQ(keys, (std::vector<std::string>{"ARM", "BEF", "CU", "DOS", "FIT", "KAB", "KL", "ROHR",
                                            "SCH", "VT"}));
  const ArticleRecord breaker = view.article("3010013").value();
  EXPECT_EQ(breaker.text(article_field::discount_text), "Verteilung und Schutzger\xE4te");
  EXPECT_EQ(breaker.net_price(), 189);  // 325 with the multiplier 0.580

  // Code page 850 became Windows-1252: ß, ä, ² and Ø.
  const ArticleRecord sw = view.article("2010001").value();
  EXPECT_EQ(sw.text(article_field::short_text2), "reinwei\xDF gl\xE4nzend");
  EXPECT_EQ(view.article("1010015")->text(article_field::short_text1), "NYM-J 3x1,5 mm\xB2");
  EXPECT_EQ(view.article("2030001")->text(article_field::short_text1),
            "Schalterdose UP \xD8 60 mm");

  // Prices the price file changed, one it left alone, and an article with a net price only.
  struct Price {
    const char* number;
    std::int32_t gross, net;
  } prices[] = {
      {"1010015", 9280, 5754},    // new gross price, discount group KAB (38 %)
      {"2010001", 565, 339},      // new gross price, 40 % off
      {"3010016", 325, 179},      // new net price, gross price kept
      {"4010015", 1180, 871},     // discount group CU (28 %), then 2.5 % surcharge
      {"1010525", 21900, 13578},  // not in the price file: as the article file gave it
      {"3030001", 0, 4490},       // price kind 2 without discount group
  };
  for (const Price& p : prices) {
    SCOPED_TRACE(p.number);
    const ArticleRecord a = view.article(p.number).value();
    EXPECT_EQ(a.gross_price(), p.gross);
    EXPECT_EQ(a.net_price(), p.net);
  }
}

TEST_F(SampleImport, CopperLongTextsAndTheStoreTest) {
  import_all();
  StoreSet stores(posix_env(), data_.path());
  ASSERT_TRUE(stores.open_stores().ok());
  ArticleStore& articles = stores.articles();
  ArticleView shown;
  auto read = [&](const char* number) {
    ArticleRecord key;
    key.set_text(article_field::number, number);
    std::int32_t pos = 0;
    EXPECT_TRUE(articles.article_find(key, &pos)) << number;
    EXPECT_TRUE(articles.article_read(&shown, pos, 2)) << number;
    return shown.record;
  };
  auto box = [&] { return pane_long_text(shown.text_block, shown.long_text); };

  // A copper cable: kind 1, base 150, 40 kg; at a copper price of 300.00 the surcharge is
  // 150 x 40 x 0.01 on the price per 100 m.
  const ArticleRecord cable = read("1010015");
  EXPECT_EQ(cable.copper_kind(), '1');
  EXPECT_EQ(cable.copper_base(), 150);
  EXPECT_EQ(cable.copper_weight(), 40.0f);
  EXPECT_EQ(cable.price_unit(), 100);
  PriceSettings settings;
  settings.data_currency = currency::eur;
  settings.copper_price = 30000;
  EXPECT_EQ(format_price(cable.gross_price(), cable, settings), "93.40");
  EXPECT_EQ(shown.main_group_record.name(), "Kabel und Leitungen");
  EXPECT_EQ(shown.product_group_record.name(), "Mantelleitungen");
  // Its long-text key names the copper text block, followed by its own lines.
  EXPECT_EQ(box(),
            "Preise ohne Kupferzuschlag. Der Zuschlag\r\n"
            "richtet sich nach der Kupferbasis des\r\n"
            "Artikels und der Tagesnotierung.\r\n"
            "\r\n"
            "PVC-Mantelleitung f\xFCr feste Verlegung\r\n"
            "\xFC"
            "ber, auf, im und unter Putz in\r\n"
            "trockenen, feuchten und nassen R\xE4umen.\r\n"
            "Nicht f\xFCr Erdverlegung.\r\n");

  // A text block named inside the own long text, after two free lines.
  read("2020001");
  EXPECT_EQ(box(),
            "Steckdose mit Schutzkontakt, Steck-\r\n"
            "klemmen f\xFCr Leiter 1,5 bis 2,5 mm\xB2.\r\n"
            "Schalterprogramm reinwei\xDF gl\xE4nzend,\r\n"
            "Abdeckrahmen bitte gesondert bestellen.\r\n");

  // An insert text filled with the article's values.
  read("2030010");
  EXPECT_EQ(box(),
            "Abmessungen 100 x 100 x 55 mm,\r\n"
            "Schutzart IP55, Einf\xFChrungen: 7 \r\n"
            "Deckel mit Schnellverschluss.\r\n");

  test::RecordingHost host;
  const StoreTestResult result = test_stores(stores, host);
  EXPECT_EQ(result.problems, 0);
  EXPECT_FALSE(result.cancelled);
}

}  // namespace
}  // namespace dn
