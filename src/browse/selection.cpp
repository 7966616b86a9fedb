/*
 * Applies the selection pattern rule. FieldPattern reads a leading '#' and upper-cases the rest
 * once, and matches() inverts the substring result for a negated pattern. SelectionTest builds
 * five such patterns from a criteria record and offers key_matches for an index key and matches
 * for a whole record.
 */
#include "browse/selection.h"

namespace dn {
namespace {

// Only a-z are folded: the comparison must not depend on a locale, and umlauts keep
// their case on purpose (kühl does not find KÜHL).
char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

FieldPattern::FieldPattern(std::string_view pattern) {
  if (!pattern.empty() && pattern.front() == '#') {
    negated_ = true;
    pattern.remove_prefix(1);
  }
  // The length is checked after the '#' is removed, so "#" followed by 64 bytes still fits.
  if (pattern.size() > kCapacity) {
    too_long_ = true;
    return;
  }
  for (std::size_t i = 0; i < pattern.size(); ++i) needle_[i] = ascii_upper(pattern[i]);
  length_ = static_cast<std::uint8_t>(pattern.size());
}

bool FieldPattern::contained_in(std::string_view field) const {
  // A too-long needle is found nowhere: as a plain pattern it matches no field, and negated it
  // matches every field.
  if (too_long_) return false;
  if (length_ == 0) return true;
  if (field.size() < length_) return false;
  const std::size_t last_start = field.size() - length_;
  for (std::size_t start = 0; start <= last_start; ++start) {
    std::size_t j = 0;
    while (j < length_ && ascii_upper(field[start + j]) == needle_[j]) ++j;
    if (j == length_) return true;
  }
  return false;
}

bool FieldPattern::matches(std::string_view field) const {
  // Example: "#KORDALIN" against "KABEL 3X1": the needle is not contained, false != true gives
  // true. "#" alone is contained everywhere and so matches nothing.
  return contained_in(field) != negated_;
}

bool pattern_matches(std::string_view pattern, std::string_view field) {
  return FieldPattern(pattern).matches(field);
}

SelectionTest::SelectionTest(const ArticleRecord& criteria)
    : number_(criteria.text(article_field::number)),
      type_(criteria.text(article_field::type)),
      short_text1_(criteria.text(article_field::short_text1)),
      short_text2_(criteria.text(article_field::short_text2)),
      supplier_(criteria.text(article_field::supplier)) {}

bool SelectionTest::key_matches(const char* key) const {
  return number_.matches(field_text(key, kArticleKeySize));
}

bool SelectionTest::matches(const ArticleRecord& record) const {
  // The && stops at the first failing field.
  return type_.matches(record.text(article_field::type)) &&
         short_text1_.matches(record.text(article_field::short_text1)) &&
         short_text2_.matches(record.text(article_field::short_text2)) &&
         supplier_.matches(record.text(article_field::supplier)) &&
         number_.matches(record.text(article_field::number));
}

bool article_matches(const ArticleRecord& criteria, const ArticleRecord& record) {
  return SelectionTest(criteria).matches(record);
}

}  // namespace dn
