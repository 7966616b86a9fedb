/*
 * Fills all four stores of a StoreSet through the test helpers, empties them with delete_all_data,
 * and checks both the files left on disk and the stores' in-memory state. It then opens a second
 * StoreSet on the same directory to see what data added after the emptying looks like when read
 * back. fill_all_four runs after open_stores and flushes the article index once the two articles
 * are in.
 */
#include "stores/store_set.h"

#include <gtest/gtest.h>

#include "stores/discount_store.h"
#include "support/store_fill.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::TempDir;

// After the emptying, every .DAT file here must be empty and every .IDX file must hold just four
// 0xFF bytes. As a little-endian header, those bytes give a last position of -1, the same -1 that
// the *_last() calls return below.
constexpr const char* kStoreFiles[] = {"ARTIKEL.DAT", "ARTIKEL.IDX", "TEXT.DAT",   "TEXT.IDX",
                                       "WARENGR.DAT", "WARENGR.IDX", "RABATT.DAT", "RABATT.IDX"};

void fill_all_four(StoreSet& stores) {
  ASSERT_TRUE(test::add_article(stores, test::make_article("1000", "Typ")));
  ASSERT_TRUE(test::add_article(stores, test::make_article("2000", "Typ")));
  ASSERT_TRUE(stores.articles().article_flush_index().ok());
  ASSERT_TRUE(test::add_text(stores, kOwnTextMarker, "1000", "}Text~"));
  ASSERT_TRUE(test::add_group(stores, "12", "Gruppe"));
  DiscountRecord d;
  d.set_group("R1");
  std::int32_t pos = 0;
  ASSERT_TRUE(stores.discounts().discount_insert(d, &pos).ok());
}

TEST(StoreSet, DeleteAllDataLeavesEightEmptyFilesAndEmptyCopies) {
  TempDir dir;
  StoreSet stores(posix_env(), dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  fill_all_four(stores);
  for (const char* name : {"ARTIKEL.DAT", "TEXT.DAT", "WARENGR.DAT", "RABATT.DAT"}) {
    ASSERT_FALSE(dir.read(name).empty()) << name;
  }

  ASSERT_TRUE(stores.delete_all_data().ok());
  for (const char* name : kStoreFiles) {
    const bool index = std::string(name).ends_with(".IDX");
    EXPECT_EQ(dir.read(name), index ? std::string(4, '\xFF') : std::string()) << name;
  }
  EXPECT_FALSE(dir.exists("ARTIKEL.IDX.tmp"));
  EXPECT_EQ(stores.articles().article_last(), -1);
  EXPECT_EQ(stores.texts().text_last(), -1);
  EXPECT_EQ(stores.groups().group_last(), -1);
  EXPECT_EQ(stores.discounts().keyed().last(), -1);
  // The article store keeps its mode, and the emptied stores take new data from offset 0.
  EXPECT_TRUE(stores.articles().article_index_in_memory());
  ASSERT_TRUE(test::add_article(stores, test::make_article("3000")));
  ASSERT_TRUE(stores.articles().article_flush_index().ok());
  // One record of kArticleRecordSize bytes is the whole of ARTIKEL.DAT, so the new article was
  // written at offset 0 and not behind the data that was there before.
  EXPECT_EQ(dir.read("ARTIKEL.DAT").size(), kArticleRecordSize);

  // A fresh StoreSet knows only what the files hold, so this reads back what reached disk rather
  // than the first set's copies.
  StoreSet again(posix_env(), dir.path());
  ASSERT_TRUE(again.open_stores().ok());
  ArticleRecord r;
  ASSERT_TRUE(again.articles().article_read(&r, 0));
  EXPECT_EQ(r.number(), "3000");
  EXPECT_EQ(again.articles().article_last(), 0);
}

}  // namespace
}  // namespace dn
