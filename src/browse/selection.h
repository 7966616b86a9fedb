// Selection matching: whether an article passes the five patterns of a selection
// (article number, type, short text 1, short text 2, supplier).
//
// Pattern rule, for each field separately:
//   - an empty pattern matches every article;
//   - "#rest" matches the articles whose field does NOT contain rest ("#" alone therefore
//     matches nothing: every field contains the empty text);
//   - any other pattern matches the articles whose field contains it.
// "Contains" is a plain substring test after mapping the ASCII letters a-z to A-Z in both
// pattern and field; every other byte (umlauts and sharp s of Windows-1252 included) must
// agree exactly. There are no wildcards. An article matches when all five fields match.
//
// The criteria are an ArticleRecord used as a set of patterns; only the five fields above
// take part. Nothing here changes a record. The walk over the store (stepping, search,
// export) is elsewhere; it tests the number pattern on the 16-byte index key first, so
// that records excluded by their number are never read.
//
// SelectionTest is immutable after construction and may be shared between threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "stores/records.h"

namespace dn {

// The article-number pattern that means "no selection": every article whose number does
// not contain KORDALIN, i.e. in practice every article.
inline constexpr std::string_view no_selection_pattern = "#KORDALIN";

// One pattern, prepared once (the '#' read, the text upper-cased), for testing many fields
// without allocating.
class FieldPattern {
 public:
  // The empty pattern: matches every field.
  FieldPattern() = default;
  explicit FieldPattern(std::string_view pattern);

  bool matches(std::string_view field) const;

 private:
  // Longer than any record field (41 bytes), so no real field is too long for it.
  static constexpr std::size_t kCapacity = 64;

  bool contained_in(std::string_view field) const;

  std::array<char, kCapacity> needle_{};  // upper-cased, without the leading '#'
  std::uint8_t length_ = 0;
  bool negated_ = false;
  bool too_long_ = false;  // a needle longer than kCapacity is contained in no field
};

// The pattern rule for one field, for a single test.
bool pattern_matches(std::string_view pattern, std::string_view field);

// The five patterns of a selection, prepared once for a walk over many articles.
class SelectionTest {
 public:
  explicit SelectionTest(const ArticleRecord& criteria);

  // The article-number pattern alone against the 16 key bytes of an index entry (the
  // number as stored, NUL-terminated within the 16 bytes or using all of them). Equal to
  // the number part of matches() for the record behind the entry.
  bool key_matches(const char* key) const;
  // All five patterns, in the order type, short text 1, short text 2, supplier, article
  // number; the first failing field ends the test.
  bool matches(const ArticleRecord& record) const;

 private:
  FieldPattern number_;
  FieldPattern type_;
  FieldPattern short_text1_;
  FieldPattern short_text2_;
  FieldPattern supplier_;
};

// One article against the criteria (a SelectionTest made for one use).
bool article_matches(const ArticleRecord& criteria, const ArticleRecord& record);

}  // namespace dn
