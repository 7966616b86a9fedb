/*
 * Runs tables of inputs through two text readers. read_leading_int reads signed whole numbers held
 * to the int32 range. read_decimal reads numbers with a decimal comma or point. Each reader
 * reports whether it found a number.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace dn {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Leading blanks and one sign are skipped, and digits are read up to the first other character, so
// "0x10" gives 0. A value outside the int32 range, such as "2147483648", is held at kMax or kMin.
TEST(ReadLeadingInt, FollowsTheCRuleWithoutOverflow) {
  struct Case {
    const char* text;
    bool has_number;
    std::int32_t value;
  } cases[] = {
      {"42", true, 42},
      {"  \t-17xyz", true, -17},
      {"+8", true, 8},
      {"12abc", true, 12},
      {"0x10", true, 0},
      {"2147483647", true, kMax},
      {"2147483648", true, kMax},
      {"-2147483648", true, kMin},
      {"-2147483649", true, kMin},
      {"99999999999999999999999999", true, kMax},
      {"-00000000000000000000000005", true, -5},
      {"", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {"+-3", false, 0},
      {"- 3", false, 0},
  };
  for (const Case& c : cases) {
    // The output starts at 1234, but every case without a number expects 0, so the reader must
    // write its output even when it fails.
    std::int32_t value = 1234;
    EXPECT_EQ(read_leading_int(c.text, &value), c.has_number) << "text: '" << c.text << "'";
    EXPECT_EQ(value, c.value) << "text: '" << c.text << "'";
  }
}

// "7..5" stops at the second point and reads 7. "1e400" is outside a double's range and, like
// "inf" and "nan", counts as no number.
TEST(ReadDecimal, ReadsCommaOrPointAndRejectsWhatIsNoFiniteNumber) {
  struct Case {
    const char* text;
    bool has_number;
    double value;
  } cases[] = {
      {"12,5", true, 12.5},     {"  1.25", true, 1.25}, {",25", true, 0.25}, {"+3", true, 3.0},
      {"-0,5 EUR", true, -0.5}, {"1e2", true, 100.0},   {"7..5", true, 7.0}, {"abc", false, 0.0},
      {"", false, 0.0},         {"+-1", false, 0.0},    {"inf", false, 0.0}, {"nan", false, 0.0},
      {"1e400", false, 0.0},
  };
  for (const Case& c : cases) {
    double value = 99.0;
    EXPECT_EQ(read_decimal(c.text, &value), c.has_number) << "text: '" << c.text << "'";
    EXPECT_EQ(value, c.value) << "text: '" << c.text << "'";
  }
}

}  // namespace
}  // namespace dn
