#include "import/text_collector.h"

#include <gtest/gtest.h>

#include <string>

namespace dn {
namespace {

// Feeds one text record (a line without its line end) the way the import does.
bool feed(TextCollector& c, const std::string& line) {
  const RecordFields<11> f(line);
  const char type = line[0];
  const char code = c.code_of(type, f);
  if (code == '\0') return true;
  c.take_key(type, *f[3], code);
  return c.append(type, f);
}

std::string collected(const TextCollector& c) {
  return std::string(c.text(), c.length());
}

TEST(TextCollector, KeysDecideWhatContinuesATextAndATRecordInheritsTheCodeBefore) {
  TextCollector c;
  EXPECT_FALSE(c.continues('T', "1234567890A"));  // nothing pending
  ASSERT_TRUE(feed(c, "T;A;1234567890A;;;;a;;;b;"));
  EXPECT_TRUE(c.continues('T', "1234567890B"));   // text numbers: the first 10 characters
  EXPECT_FALSE(c.continues('E', "1234567890A"));  // another kind of text
  EXPECT_FALSE(c.continues('D', "1234567890A"));
  ASSERT_TRUE(feed(c, "T;;1234567890B;;;;c;"));
  EXPECT_EQ(c.key().processing_code(), 'A');
  EXPECT_EQ(collected(c), "a\r\nb\r\nc\r\n\r\n");

  c.reset();  // a new file: no code to go on with
  EXPECT_FALSE(c.pending());
  EXPECT_EQ(c.code_of('T', RecordFields<11>("T;;1;;;;x;")), '\0');
  EXPECT_EQ(c.code_of('D', RecordFields<11>("D;N;;1;F;;x;")), '\0');  // no key

  ASSERT_TRUE(feed(c, "D;N;123456789012345;1;F;;x;"));
  EXPECT_TRUE(c.continues('D', "123456789012345"));
  EXPECT_FALSE(c.continues('D', "123456789012346"));  // long texts: the whole number
}

TEST(TextCollector, ASegmentThatDoesNotFitIsDroppedWholeAndLaterSmallerOnesStillFit) {
  TextCollector c;
  const std::string line(1000, 'x');
  std::size_t records = 0;
  while (feed(c, "T;N;1;;;;" + line + ";")) ++records;
  // 32,766 characters hold 32 such records (1000 characters and two line ends each); the
  // 33rd record's long line does not fit and is not cut, its empty second line still fits.
  EXPECT_EQ(records, 32u);
  EXPECT_EQ(c.length(), 32u * 1004 + 2);
  EXPECT_EQ(collected(c).substr(c.length() - 7), "x\r\n\r\n\r\n");
  EXPECT_TRUE(feed(c, "T;N;1;;;;kurz;"));
  EXPECT_EQ(collected(c).substr(32u * 1004), "\r\nkurz\r\n\r\n");
}

}  // namespace
}  // namespace dn
