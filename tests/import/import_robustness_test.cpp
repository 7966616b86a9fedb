// Every import takes any bytes: junk, NUL bytes, very long lines, numbers beyond 32 bits,
// headers of any length. It must end normally and leave stores that open undamaged. (The
// sanitizer run of this test is what finds a write past a buffer.)
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "import/article_import.h"
#include "import/discount_import.h"
#include "import/group_import.h"
#include "import/price_import.h"
#include "stores/article_store.h"
#include "stores/text_store.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

// Records of every type with codes, keys and fields drawn from a small set (so that they
// meet each other in the stores), mixed with junk: bytes of every value, NUL, very long
// lines, headers of any length, lines without line end, a Ctrl-Z.
std::string junk(std::uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&rng](std::initializer_list<const char*> from) {
    return std::string(from.begin()[rng() % from.size()]);
  };
  std::string out;
  const int lines = 40 + static_cast<int>(rng() % 80);
  for (int l = 0; l < lines; ++l) {
    const std::uint32_t shape = rng() % 24;
    if (shape == 0) {
      out += std::string(300 + rng() % 5000, static_cast<char>('A' + rng() % 26));
    } else if (shape == 1) {
      out += "V" + std::string(rng() % 8 == 0 ? rng() % 200 : 122, ' ') + "04EUR";
    } else if (shape == 2) {
      for (int i = rng() % 40; i > 0; --i) out += static_cast<char>(rng() % 256);
    } else {
      out += pick({"A", "A", "B", "D", "T", "E", "P", "S", "R", "K"}) + ";" +
             pick({"N", "A", "L", "X", "", "n"}) + ";" +
             pick({"1", "2", "10", "ab", "AB ", "x~y", "12345678901234567890", ""});
      for (int i = rng() % 30; i > 0; --i) {
        out += ";" + pick({"", "1", "2", "3", "0", "T", "E", "F", "P10", "text~with~tildes",
                           "99999999999999999999", "-7", "1,5e999", "$$ $", "\xB3\xDB\x81"});
        if (rng() % 50 == 0) out += '\0';
      }
    }
    out += (rng() % 12 == 0) ? "" : (rng() % 2 ? "\n" : "\r\n");
  }
  if (rng() % 4 == 0)
    out +=
        "\x1A"
        "A;N;after the end\n";
  return out;
}

TEST(ImportRobustness, AnyBytesEndNormallyAndLeaveUndamagedStores) {
  long articles = 0, texts = 0;  // the junk must reach the record rules, not only the reader
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    test::TempDir dir;
    StoreSet stores(posix_env(), dir.path());
    ASSERT_TRUE(stores.open_stores().ok());
    test::RecordingHost host;
    host.is_interactive = seed % 2 == 0;
    ImportState state;
    std::int16_t currency = 1;
    ArticleImportOptions options;
    options.interactive = seed % 3 == 0;
    options.create_missing = true;
    dir.write("X.001", junk(seed));
    EXPECT_TRUE(import_discount_groups(stores, host, state, dir.file("X.001")).ok());
    EXPECT_TRUE(import_product_groups(stores, host, state, dir.file("X.001")).ok());
    EXPECT_TRUE(import_articles(stores, host, state, currency, dir.file("X.001"), options).ok());
    EXPECT_TRUE(import_prices(stores, host, state, currency, dir.file("X.001")).ok());
    EXPECT_NE(state.result_code, kResultNotRead);

    StoreSet reopened(posix_env(), dir.path());
    ASSERT_TRUE(reopened.open_stores().ok());
    EXPECT_TRUE(reopened.articles().keyed().damage().ok());
    EXPECT_TRUE(reopened.texts().keyed().damage().ok());
    ArticleView a;
    for (std::int32_t pos = 0; pos <= reopened.articles().article_last(); ++pos)
      ASSERT_TRUE(reopened.articles().article_read(&a, pos, 2));
    articles += reopened.articles().article_last() + 1;
    texts += reopened.texts().text_last() + 1;
  }
  EXPECT_GT(articles, 40);
  EXPECT_GT(texts, 40);
}

}  // namespace
}  // namespace dn
