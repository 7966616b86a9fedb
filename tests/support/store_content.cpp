#include "support/store_content.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "stores/text_store.h"

namespace dn::test {

std::vector<std::string> store_content(const std::string& dir, int* problems) {
  StoreSet stores(posix_env(), dir);
  EXPECT_TRUE(stores.open_stores().ok());
  std::vector<std::string> c;
  ArticleStore& a = stores.articles();
  for (std::int32_t p = 0; p <= a.article_last(); ++p) {
    ArticleRecord r;
    EXPECT_TRUE(a.article_read(&r, p)) << "article position " << p;
    c.push_back(std::string(r.number()) + "|" + std::string(r.text(article_field::type)));
  }
  TextStore& t = stores.texts();
  for (std::int32_t p = 0; p <= t.text_last(); ++p) {
    TextKey key;
    EXPECT_TRUE(t.text_read(&key, p, TextStore::to_text_block)) << "text position " << p;
    c.push_back(std::string(key.key_string()) + "|" + t.text_block());
  }
  if (problems != nullptr) {
    NullHost host;
    *problems = test_stores(stores, host).problems;
  }
  return c;
}

void copy_dir(const std::string& from, const std::string& to) {
  for (const auto& e : std::filesystem::directory_iterator(from))
    std::filesystem::copy_file(e.path(), to + e.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace dn::test
