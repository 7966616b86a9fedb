/*
 * Tests the pattern rules of selection: pattern_matches on one field, article_matches over the
 * five pattern fields of a criteria record, and SelectionTest. SelectionTest's check on the
 * 16-byte index key must agree with its check on the full record. A pattern matches when it occurs
 * anywhere in the field, with only a-z folded, and a leading '#' inverts the result.
 */
#include "browse/selection.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace dn {
namespace {

TEST(PatternMatches, Table) {
  struct Case {
    const char* pattern;
    const char* field;
    bool expected;
  };
  // Windows-1252: \xFC u-umlaut, \xDC U-umlaut, \xDF sharp s.
  const Case cases[] = {
      {"", "NYM-J 3X1,5", true},
      {"", "", true},
      {"kabel", "NYM-KABEL GRAU", true},
      {"KABEL", "nym-kabel grau", true},
      {"KaBeL", "kAbEl", true},
      {"kabel", "KABE", false},
      {"grau", "NYM-KABEL GRAU", true},
      {"k\xFChl", "K\xDCHLSCHRANK", false},
      {"k\xFChl", "K\xFCHLSCHRANK", true},
      {"stra\xDF"
       "e",
       "STRASSE", false},
      {"stra\xDF"
       "e",
       "STRA\xDF"
       "E",
       true},
      {"#3x1,5", "NYM-J 3X1,5", false},
      {"#3x1,5", "NYM-J 5X2,5", true},
      {"#3x1,5", "", true},
      {"#", "NYM", false},
      {"#", "", false},
      {"x#y", "X#Y", true},
      {"a*", "ABC", false},
      {"a*", "A*", true},
      {"abc", "", false},
  };
  // Worked: '#' alone asks that the field not contain the empty string, which every field does, so
  // it fails even on an empty field. "#3x1,5" on an empty field passes. '#' anywhere but first,
  // and '*', are plain characters.
  for (const Case& c : cases) {
    EXPECT_EQ(pattern_matches(c.pattern, c.field), c.expected)
        << '"' << c.pattern << "\" in \"" << c.field << '"';
  }
}

TEST(PatternMatches, PatternLongerThanAnyField) {
  const std::string long_pattern(100, 'A');
  const std::string field(41, 'A');
  // A pattern longer than the field cannot occur in it, so the plain pattern fails and the
  // inverted one passes.
  EXPECT_FALSE(pattern_matches(long_pattern, field));
  EXPECT_TRUE(pattern_matches("#" + long_pattern, field));
  // Same length, differing only in case: a match.
  EXPECT_TRUE(pattern_matches(std::string(41, 'a'), field));
}

ArticleRecord sample_article() {
  ArticleRecord r;
  r.set_text(article_field::number, "4711-ab");
  r.set_text(article_field::type, "NYM-J");
  r.set_text(article_field::short_text1, "Mantelleitung 3x1,5");
  r.set_text(article_field::short_text2, "grau");
  r.set_text(article_field::supplier, "M\xFCller GmbH");
  return r;
}

TEST(ArticleMatches, EveryFieldMustMatch) {
  struct Case {
    const char* label;
    FieldSpec field;
    const char* pattern;
    bool expected;
  };
  const Case cases[] = {
      {"number", article_field::number, "4711-AB", true},
      {"number fails", article_field::number, "0815", false},
      {"type", article_field::type, "nym", true},
      {"type fails", article_field::type, "#nym", false},
      {"short text 1", article_field::short_text1, "3X1,5", true},
      {"short text 1 fails", article_field::short_text1, "#3x1,5", false},
      {"short text 2", article_field::short_text2, "GRAU", true},
      {"short text 2 fails", article_field::short_text2, "schwarz", false},
      {"supplier", article_field::supplier, "m\xFCller", true},
      {"supplier fails", article_field::supplier, "M\xDCLLER", false},
  };
  const ArticleRecord article = sample_article();
  for (const Case& c : cases) {
    ArticleRecord criteria;
    // The number pattern is set to the no-selection pattern so that only the field under test
    // decides the result.
    criteria.set_text(article_field::number, no_selection_pattern);
    criteria.set_text(c.field, c.pattern);
    EXPECT_EQ(article_matches(criteria, article), c.expected) << c.label;
  }
}

TEST(ArticleMatches, AllFivePatternsTogether) {
  ArticleRecord criteria;
  criteria.set_text(article_field::number, "4711");
  criteria.set_text(article_field::type, "nym-j");
  criteria.set_text(article_field::short_text1, "mantel");
  criteria.set_text(article_field::short_text2, "#schwarz");
  criteria.set_text(article_field::supplier, "gmbh");
  EXPECT_TRUE(article_matches(criteria, sample_article()));

  // Bytes outside the five fields are no patterns.
  criteria.set_text(article_field::discount_group, "ZZZ");
  criteria.set_text(article_field::ean, "999");
  EXPECT_TRUE(article_matches(criteria, sample_article()));
}

TEST(ArticleMatches, NoSelectionPattern) {
  ArticleRecord criteria;
  criteria.set_text(article_field::number, no_selection_pattern);
  EXPECT_TRUE(article_matches(criteria, sample_article()));
  // An empty record passes: its empty number does not contain the pattern's text.
  EXPECT_TRUE(article_matches(criteria, ArticleRecord{}));

  ArticleRecord kordalin = sample_article();
  kordalin.set_text(article_field::number, "xkordalin1");
  // The no-selection pattern inverts like any other, so a number containing its text, in any case,
  // is rejected.
  EXPECT_FALSE(article_matches(criteria, kordalin));
}

TEST(SelectionTest, KeyTestEqualsRecordTestOnTheNumber) {
  const char* patterns[] = {"", "#", "4711", "ab", "#ab", "#KORDALIN", "-AB", "B1", "\xFC"};
  const char* numbers[] = {"",
                           "4711-ab",
                           "4711-AB",
                           "ab4711",
                           "X",
                           "\xFC"
                           "1",
                           "\xDC"
                           "1"};
  // Every pattern is tried against every number, including bytes \xFC and \xDC, which are not
  // folded, so the key test and the full record test are held to the same answers.
  for (const char* pattern : patterns) {
    ArticleRecord criteria;
    criteria.set_text(article_field::number, pattern);
    const SelectionTest test(criteria);
    for (const char* number : numbers) {
      ArticleRecord article;
      article.set_text(article_field::number, number);
      const char* key = article.bytes.data();  // the index key is the record's first 16 bytes
      EXPECT_EQ(test.key_matches(key), test.matches(article))
          << '"' << pattern << "\" on \"" << number << '"';
      EXPECT_EQ(test.key_matches(key), pattern_matches(pattern, number))
          << '"' << pattern << "\" on \"" << number << '"';
    }
  }
}

TEST(SelectionTest, KeyOfSixteenBytesWithoutTerminator) {
  ArticleRecord criteria;
  criteria.set_text(article_field::number, "OP");
  const SelectionTest test(criteria);
  // The four bytes past the key hold further letters, so a check that read beyond kArticleKeySize
  // would find "PQ".
  char key[kArticleKeySize + 4];
  std::memcpy(key, "ABCDEFGHIJKLMNOPQRST", sizeof key);
  EXPECT_TRUE(test.key_matches(key));  // "OP" ends at byte 16
  criteria.set_text(article_field::number, "PQ");
  EXPECT_FALSE(SelectionTest(criteria).key_matches(key));  // Q lies beyond the key
}

}  // namespace
}  // namespace dn
