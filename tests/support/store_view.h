// Reads the stores of a data directory as the files hold them (a fresh StoreSet each
// time), so a test sees what an import left on disk, not what one process keeps in memory.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/store_set.h"
#include "stores/text_store.h"

namespace dn::test {

class StoreView {
 public:
  explicit StoreView(const std::string& data_dir) : stores_(posix_env(), data_dir) {
    EXPECT_TRUE(stores_.open_stores().ok());
  }

  // Every article in index order.
  std::vector<ArticleRecord> articles() {
    std::vector<ArticleRecord> out;
    ArticleRecord r;
    for (std::int32_t pos = 0; stores_.articles().article_read(&r, pos); ++pos) out.push_back(r);
    return out;
  }
  std::vector<std::string> numbers() {
    std::vector<std::string> out;
    for (const ArticleRecord& r : articles()) out.emplace_back(r.number());
    return out;
  }
  std::optional<ArticleRecord> article(const std::string& number) {
    ArticleRecord key;
    key.set_text(article_field::number, number);
    std::int32_t pos = 0;
    ArticleRecord r;
    if (!stores_.articles().article_find(key, &pos) || !stores_.articles().article_read(&r, pos))
      return std::nullopt;
    return r;
  }
  // The body of the text with this marker and number.
  std::optional<std::string> text(char marker, const std::string& number) {
    TextKey key;
    key.set(marker, number);
    std::int32_t pos = 0;
    TextKey stored;
    if (!stores_.texts().text_find(key, &pos) ||
        !stores_.texts().text_read(&stored, pos, TextStore::to_text_block))
      return std::nullopt;
    return std::string(stores_.texts().text_block());
  }
  std::int32_t text_count() { return stores_.texts().text_last() + 1; }
  std::vector<GroupRecord> groups() {
    std::vector<GroupRecord> out;
    GroupRecord g;
    for (std::int32_t pos = 0; stores_.groups().group_read(&g, pos); ++pos) out.push_back(g);
    return out;
  }
  std::vector<DiscountRecord> discounts() {
    std::vector<DiscountRecord> out;
    DiscountRecord d;
    for (std::int32_t pos = 0; stores_.discounts().discount_read(&d, pos); ++pos) out.push_back(d);
    return out;
  }

 private:
  StoreSet stores_;
};

}  // namespace dn::test
