/*
 * Tests group and discount lookups by whole-field keys. Group records carry a three-byte main
 * group key followed by a product group key from byte 3, and articles read at level 1 resolve both
 * against the group store with letter case ignored. The discount test checks that emptying resets
 * only the index header while the old entries stay in the file, and that later inserts write the
 * data file from offset 0 again.
 */
#include "stores/group_store.h"

#include <gtest/gtest.h>

#include <cstring>

#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/store_set.h"
#include "stores/text_store.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::read_le32;
using test::TempDir;

// Both keys are copied without terminators, so the unset bytes of each field stay as a default
// record has them.
GroupRecord group(const char* main, const char* product, const char* name) {
  GroupRecord g;
  std::memcpy(g.bytes.data(), main, std::strlen(main));
  std::memcpy(g.bytes.data() + 3, product, std::strlen(product));
  g.set_name(name);
  return g;
}

TEST(GroupStore, WholeFieldKeysAndArticleLookups) {
  TempDir dir;
  StoreSet stores(posix_env(), dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  GroupStore& groups = stores.groups();
  std::int32_t pos = 0;
  ASSERT_TRUE(groups.group_insert(group("ABC", "1234", "Leitungen"), &pos).ok());
  ASSERT_TRUE(groups.group_insert(group("ABC", "", "Kabel"), &pos).ok());
  ASSERT_TRUE(groups.group_insert(group("AB", "", "Kurz"), &pos).ok());
  // Byte 2 is left as in a default record, so the product key still starts at byte 3 right behind
  // the two-letter main key.
  GroupRecord short_product;
  short_product.bytes[0] = 'A';
  short_product.bytes[1] = 'B';
  std::memcpy(short_product.bytes.data() + 3, "1234", 4);
  short_product.set_name("Kurz-Waren");
  ASSERT_TRUE(groups.group_insert(short_product, &pos).ok());
  EXPECT_EQ(groups.group_last(), 3);

  auto article_with = [](const char* main, const char* product) {
    ArticleRecord a;
    a.set_text(article_field::number, "1");
    a.set_main_group(main);
    a.set_text(article_field::product_group, product);
    return a;
  };
  ArticleStore& articles = stores.articles();
  struct Row {
    const char* main;
    const char* product;
    const char* main_name;
    const char* product_name;
  } rows[] = {
      {"abc", "1234", "Kabel", "Leitungen"},  // any letter case
      {"ABC", "", "Kabel", ""},
      {"AB", "1234", "Kurz", "Kurz-Waren"},  // the 0 inside the key takes part
      {"XYZ", "9", "", ""},                  // missing: own code, empty name
      {"", "1234", "", ""},                  // no main group: both empty
  };
  for (const Row& row : rows) {
    std::int32_t p = 0;
    // Each row writes one article, reads it at level 1 and removes it again, so no row sees
    // another row's article.
    ASSERT_TRUE(articles.article_write(article_with(row.main, row.product), &p, true).ok());
    ArticleView read;
    ASSERT_TRUE(articles.article_read(&read, p, 1));
    EXPECT_EQ(read.main_group_record.name(), row.main_name) << row.main;
    EXPECT_EQ(read.product_group_record.name(), row.product_name) << row.main;
    if (row.main[0] == 0) {
      EXPECT_EQ(read.main_group_record, GroupRecord{});
    } else if (row.main_name[0] == 0) {
      // A missing main group still yields a record holding the article's own three-byte code with
      // an empty name.
      EXPECT_EQ(std::string(read.main_group_record.key(), 3), std::string(row.main));
    }
    ASSERT_TRUE(articles.article_remove(p).ok());
  }
}

TEST(GroupStore, ReplacingAGroupLeavesOneEntryAndDeadSpace) {
  TempDir dir;
  GroupStore groups(posix_env(), dir.path());
  ASSERT_TRUE(groups.open().ok());
  std::int32_t pos = 0;
  ASSERT_TRUE(groups.group_insert(group("123", "", "alt"), &pos).ok());
  ASSERT_TRUE(groups.group_find(group("123", "", ""), &pos));
  // Removing the only entry empties the store, so the reinsert writes its 56-byte record at offset
  // 0 instead of behind the old one.
  ASSERT_TRUE(groups.group_remove(&pos).ok());
  ASSERT_TRUE(groups.group_insert(group("123", "", "neu"), &pos).ok());
  EXPECT_EQ(groups.group_last(), 0);
  EXPECT_EQ(dir.read("WARENGR.DAT").size(), 56u);  // the store was empty: offset 0 again
  ASSERT_TRUE(groups.group_insert(group("124", "", "x"), &pos).ok());
  EXPECT_EQ(dir.read("WARENGR.DAT").size(), 112u);
  GroupRecord g;
  ASSERT_TRUE(groups.group_read(&g, 0));
  EXPECT_EQ(g.name(), "neu");
}

TEST(DiscountStore, EmptyingThenInsertingWritesFromTheStart) {
  TempDir dir;
  DiscountStore store(posix_env(), dir.path());
  ASSERT_TRUE(store.open().ok());
  std::int32_t pos = 0;
  auto rec = [](const char* key, int value) {
    DiscountRecord d;
    d.set_group(key);
    d.set_kind(1);
    d.set_value(value);
    return d;
  };
  for (const char* k : {"x1", "x2", "x3", "x4"})
    ASSERT_TRUE(store.discount_insert(rec(k, 1), &pos).ok());
  ASSERT_TRUE(store.discount_empty().ok());
  EXPECT_EQ(read_le32(dir.read("RABATT.IDX"), 0), -1);
  // 4 header bytes plus four 10-byte entries, each a 6-byte key followed by a 4-byte offset.
  EXPECT_EQ(dir.read("RABATT.IDX").size(), 44u);  // the old entries stay behind the header
  // Records are written in insert order from offset 0, 52 bytes each: "cc" at 0, "AB" at 52, "b"
  // at 104. The entries sort with case ignored as AB, b, cc.
  for (const char* k : {"cc", "AB", "b"}) ASSERT_TRUE(store.discount_insert(rec(k, 2), &pos).ok());
  const std::string idx = dir.read("RABATT.IDX");
  EXPECT_EQ(read_le32(idx, 0), 2);
  EXPECT_EQ(idx.substr(4, 2), "AB");
  EXPECT_EQ(read_le32(idx, 4 + 6), 52);
  EXPECT_EQ(idx.substr(14, 1), "b");
  EXPECT_EQ(read_le32(idx, 14 + 6), 104);
  EXPECT_EQ(idx.substr(24, 2), "cc");
  EXPECT_EQ(read_le32(idx, 24 + 6), 0);
  DiscountRecord found;
  // The lookup ignores letter case and returns the stored record, which keeps its original "AB".
  ASSERT_TRUE(store.find_group("ab", &found));
  EXPECT_EQ(found.group(), "AB");
  EXPECT_EQ(found.value(), 2);
}

}  // namespace
}  // namespace dn
