#include "stores/keyed_store.h"

#include <gtest/gtest.h>

#include <random>

#include "stores/records.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

// Bulk work keeps appended and rewritten records in memory: reads in between must see the
// newest bytes, and the file must end up as if every write had gone straight to it.
TEST(KeyedStore, BulkWritesReadBackAndLandAsWritten) {
  test::TempDir dir;
  KeyedStore store(
      posix_env(), dir.path(),
      StoreLayout{kArticleIndex, kArticleData, kArticleEntrySize, kArticleKeySize, false});
  ASSERT_TRUE(store.create_or_open().ok());
  std::string model(200000, 'x');
  ASSERT_TRUE(store.write_data(0, model.data(), model.size()).ok());
  store.begin_bulk();
  std::mt19937 rng(9);
  for (int i = 0; i < 3000; ++i) {
    const std::size_t n = 1 + rng() % 400;
    // Mostly in place, sometimes appended behind the end, sometimes overlapping.
    std::size_t at = rng() % (model.size() + 100);
    std::string bytes(n, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(store.write_data(static_cast<std::int64_t>(at), bytes.data(), n).ok());
    if (at + n > model.size()) model.resize(at + n, '\0');
    model.replace(at, n, bytes);
    if (i % 50 == 0) {
      const std::size_t from = rng() % model.size();
      const std::size_t len = std::min<std::size_t>(1 + rng() % 2000, model.size() - from);
      std::string got(len, '?');
      ASSERT_TRUE(store.read_data(static_cast<std::int64_t>(from), got.data(), len).ok());
      const std::string want = model.substr(from, len);
      std::size_t first = 0;
      while (first < len && got[first] == want[first]) ++first;
      ASSERT_EQ(first, len) << "read at " << from << " after write " << i;
    }
  }
  ASSERT_TRUE(store.end_bulk().ok());
  EXPECT_TRUE(dir.read(kArticleData) == model);
}

}  // namespace
}  // namespace dn
