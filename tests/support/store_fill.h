// Writing articles, groups and texts into open stores, for tests that need a small data
// directory with content. Header-only and free of any test framework, so the GUI tests
// (Qt Test) can use it as well as the core tests; each function returns whether the store
// took the write.
#pragma once

#include <cstring>
#include <string>

#include "stores/article_store.h"
#include "stores/group_store.h"
#include "stores/records.h"
#include "stores/store_set.h"
#include "stores/text_store.h"

namespace dn::test {

// An article with the given texts (Windows-1252), price unit 1 and no prices.
inline ArticleRecord make_article(const std::string& number, const std::string& type = "",
                                  const std::string& text1 = "", const std::string& text2 = "") {
  ArticleRecord r;
  r.set_text(article_field::number, number);
  r.set_text(article_field::type, type);
  r.set_text(article_field::short_text1, text1);
  r.set_text(article_field::short_text2, text2);
  r.set_i16(article_field::price_unit, 1);
  return r;
}

inline bool add_article(StoreSet& stores, const ArticleRecord& r) {
  std::int32_t pos = 0;
  return stores.articles().article_write(r, &pos, true).ok();
}

// A main group (key of up to 3 characters) or product group (main group in the first three
// bytes, then the product-group code).
inline bool add_group(StoreSet& stores, const std::string& key, const std::string& name) {
  GroupRecord g;
  std::memcpy(g.bytes.data(), key.data(), key.size());
  g.set_name(name);
  std::int32_t pos = 0;
  return stores.groups().group_insert(g, &pos).ok();
}

// A text with marker kOwnTextMarker (an article's own long text), kTextBlockMarker or
// kInsertTextMarker.
inline bool add_text(StoreSet& stores, char marker, const std::string& number,
                     const std::string& body) {
  TextKey key;
  key.set(marker, number);
  std::memcpy(stores.texts().text_block(), body.c_str(), body.size() + 1);
  key.set_body_length(static_cast<std::int16_t>(body.size() + 1));
  std::int32_t pos = 0;
  return stores.texts().text_write(key, &pos, true).ok();
}

}  // namespace dn::test
