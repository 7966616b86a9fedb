/*
 * Builds sample data directories and reads them back for before-and-after comparisons. make_store
 * writes a SampleStore shape through a StoreSet on the POSIX Env. store_content lists each article
 * and text position from a fresh StoreSet and can also run the store test. copy_dir snapshots the
 * files of a directory. The gtest assertions in make_store return from it on the first failure,
 * leaving the store partly written.
 */
#include "support/store_content.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "stores/text_store.h"

namespace dn::test {

void make_store(const std::string& dir, const SampleStore& shape) {
  StoreSet stores(posix_env(), dir);
  ASSERT_TRUE(stores.open_stores().ok());
  ArticleStore& a = stores.articles();
  TextStore& t = stores.texts();
  for (int i = 0; i < shape.count; ++i) {
    // Numbers count down by step: first 100, step 10 give "100", "90", "80".
    const std::string number = std::to_string(shape.first - i * shape.step);
    ArticleRecord r;
    r.set_text(article_field::number, number);
    r.set_text(article_field::type, "Typ " + std::to_string(i));
    std::int32_t pos = 0;
    ASSERT_TRUE(a.article_write(r, &pos, true).ok());
    if (!shape.long_texts) continue;
    TextKey key;
    key.set(kOwnTextMarker, number);
    const std::string body = "Text " + std::to_string(i);
    // Copies the body with its terminating NUL into the text block, and the stored length counts
    // that NUL.
    std::memcpy(t.text_block(), body.c_str(), body.size() + 1);
    key.set_body_length(static_cast<std::int16_t>(body.size() + 1));
    ASSERT_TRUE(t.text_write(key, &pos, true).ok());
  }
  for (int i = 0; i < shape.removals; ++i)
    ASSERT_TRUE(a.article_remove(shape.remove_from + i).ok());
  if (shape.text_removed >= 0) {
    std::int32_t pos = shape.text_removed;
    ASSERT_TRUE(t.text_remove(&pos).ok());
  }
  // Writes the article index to the files so that a fresh StoreSet reads the finished store.
  ASSERT_TRUE(a.article_flush_index().ok());
}

std::vector<std::string> store_content(const std::string& dir, int* problems) {
  StoreSet stores(posix_env(), dir);
  EXPECT_TRUE(stores.open_stores().ok());
  std::vector<std::string> c;
  ArticleStore& a = stores.articles();
  // article_last is the last position, -1 for an empty store, so an empty store adds nothing.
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
  // The store test runs only when the caller asks for its count.
  if (problems != nullptr) {
    NullHost host;
    *problems = test_stores(stores, host).problems;
  }
  return c;
}

// Only the entries directly in from are copied, each over any file of the same name; to must end
// in '/' because the name is appended to it.
void copy_dir(const std::string& from, const std::string& to) {
  for (const auto& e : std::filesystem::directory_iterator(from))
    std::filesystem::copy_file(e.path(), to + e.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace dn::test
