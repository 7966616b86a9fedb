/*
 * Checks how the import splits a record line into fields and turns fields into numbers. A
 * FieldCursor splits at every semicolon with no quoting, and it yields an absent field for empty
 * text and for every call past the line's end. RecordFields must give the same fields whether it
 * uses semicolons found beforehand by FieldMarks or searches the line itself, and both must match
 * a cursor. The integer, decimal, float and price-unit parsers are checked against tables that
 * include absent fields and out-of-range values.
 */
#include "import/fields.h"

#include "import/record_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace dn {
namespace {

// Calls next() a fixed number of times so that the results past the line's end are visible too.
// For example, 8 calls on "A;N;4711;;Kabel;NYM 3x1,5;" give seven fields and one more absent
// field.
std::vector<Field> split(std::string_view line, int calls) {
  FieldCursor cursor(line);
  std::vector<Field> fields;
  for (int i = 0; i < calls; ++i) fields.push_back(cursor.next());
  return fields;
}

TEST(FieldCursor, EmptyFieldsAndFieldsPastTheEndAreAbsent) {
  using V = std::vector<Field>;
  // A default Field is the absent value the cursor returns, as the comparison with std::nullopt
  // below shows.
  const Field none;
  EXPECT_EQ(split("A;N;4711;;Kabel;NYM 3x1,5;", 8),
            (V{"A", "N", "4711", none, "Kabel", "NYM 3x1,5", none, none}));
  // Without the trailing semicolon the line has six fields, so the seventh call is already past
  // the end.
  EXPECT_EQ(split("A;N;4711;;Kabel;NYM 3x1,5", 7),
            (V{"A", "N", "4711", none, "Kabel", "NYM 3x1,5", none}));
  // Two semicolons bound three empty fields, all absent, and the fourth call is past the end.
  EXPECT_EQ(split(";;", 4), (V{none, none, none, none}));
  EXPECT_EQ(split("", 2), (V{none, none}));
  EXPECT_EQ(split("\"a;b\"", 3), (V{"\"a", "b\"", none}));  // no quoting
}

TEST(FieldCursor, SkipPassesOverAbsentFields) {
  FieldCursor cursor("P;A;;;x;y");
  // Four fields are passed over, two of them empty, so the next call lands on "x". at_end only
  // turns true once "y", the last field, has been taken.
  cursor.skip(4);
  EXPECT_EQ(cursor.next(), Field("x"));
  EXPECT_FALSE(cursor.at_end());
  EXPECT_EQ(cursor.next(), Field("y"));
  EXPECT_TRUE(cursor.at_end());
  EXPECT_EQ(FieldCursor().next(), std::nullopt);
}

// Fields taken from semicolons marked beforehand are the fields a cursor finds, for lines
// with few and with more semicolons than are marked, and fields longer than a word.
template <int N>
void expect_same_fields(const std::string& line) {
  // find() records the line's semicolons once; the marked RecordFields uses them and the searched
  // one scans by itself. Both index fields from 1, hence expected[i - 1].
  FieldMarks marks;
  marks.find(line);
  const RecordFields<N> marked(line, &marks);
  const RecordFields<N> searched(line);
  const std::vector<Field> expected = split(line, N);
  for (int i = 1; i <= N; ++i) {
    EXPECT_EQ(marked[i], expected[static_cast<std::size_t>(i - 1)]) << line << " field " << i;
    EXPECT_EQ(searched[i], expected[static_cast<std::size_t>(i - 1)]) << line << " field " << i;
  }
}

TEST(RecordFields, MarkedSemicolonsGiveTheFieldsACursorFinds) {
  std::string many;
  // Forty numbers, every third followed by an empty field, give 54 semicolons. The half-length
  // copy and the runs of 31, 32 and 33 semicolons sit below, at and above the largest field count
  // checked.
  for (int i = 0; i < 40; ++i) many += std::to_string(i * 7919) + (i % 3 == 0 ? ";;" : ";");
  const std::vector<std::string> lines = {"",
                                          ";",
                                          "A",
                                          "A;N;0000.122.825;;Spannungspr\xfc"
                                          "fer 1-polig;isoliert;2;0;Stck;1477;;",
                                          "D;N;4711;1;F;;a~b~c;2;T;0815;;",
                                          "B;N;12345678;12345678901234567;x",
                                          many,
                                          many.substr(0, many.size() / 2),
                                          std::string(31, ';'),
                                          std::string(32, ';'),
                                          std::string(33, ';') + "rest"};
  // Each line is checked for field counts of 6, 13, 29 and 32.
  for (const std::string& line : lines) {
    expect_same_fields<6>(line);
    expect_same_fields<13>(line);
    expect_same_fields<29>(line);
    expect_same_fields<32>(line);
  }
}

// Leading blanks and tabs and one sign are taken, then digits up to the first other character; a
// sign followed by a blank gives 0. The result is then clamped to the target type: "32768" stays
// 32768 as int32 but gives 32767 as int16 and 255 as uint8, and any negative value gives 0 as
// uint8.
TEST(Numbers, IntegersFollowTheCRuleAndClampToTheirTarget) {
  struct Case {
    Field text;
    std::int32_t i32;
    std::int16_t i16;
    std::uint8_t u8;
  } cases[] = {
      {"12345", 12345, 12345, 255},
      {"  -17x", -17, -17, 0},
      {"+8", 8, 8, 8},
      {"\t 42 7", 42, 42, 42},
      {"0042", 42, 42, 42},
      {"", 0, 0, 0},
      {std::nullopt, 0, 0, 0},
      {"abc", 0, 0, 0},
      {"-", 0, 0, 0},
      {"- 5", 0, 0, 0},
      {"2147483647", 2147483647, 32767, 255},
      {"2147483648", 2147483647, 32767, 255},
      {"-2147483649", -2147483647 - 1, -32768, 0},
      {"32768", 32768, 32767, 255},
      {"-32769", -32769, -32768, 0},
      {"99999999999999999999999999999999", 2147483647, 32767, 255},
      {"-99999999999999999999999999999999", -2147483647 - 1, -32768, 0},
  };
  for (const Case& c : cases) {
    // An absent field has no text, so the label names it.
    const std::string label(c.text.value_or("<absent>"));
    EXPECT_EQ(parse_int32(c.text), c.i32) << label;
    EXPECT_EQ(parse_int16(c.text), c.i16) << label;
    EXPECT_EQ(parse_uint8(c.text), c.u8) << label;
  }
}

// A comma or a point is the decimal point, and reading stops at the second one ("1,2,3" gives
// 1.2). An exponent without digits is ignored ("7e+" gives 7). inf, nan and hex give 0, underflow
// gives 0 and overflow gives plus or minus HUGE_VAL. "0,001e311" shows that the digits are scaled
// together with the exponent, giving 1e308 rather than overflow.
TEST(Numbers, DecimalsTakeACommaAsThePoint) {
  struct Case {
    Field text;
    double value;
  } cases[] = {
      {"1,25", 1.25},
      {"1.25", 1.25},
      {"  -0,5kg", -0.5},
      {",75", 0.75},
      {"3,", 3.0},
      {"1,2,3", 1.2},
      {"12e2", 1200.0},
      {"1,5E-1", 0.15},
      {"7e", 7.0},
      {"7e+", 7.0},
      {"", 0.0},
      {std::nullopt, 0.0},
      {",", 0.0},
      {"x1", 0.0},
      {"inf", 0.0},
      {"nan", 0.0},
      {"0x10", 0.0},
      {"1e-400", 0.0},
      {"0,0000000000000000000000000000000000000000000000000000000000000000000001e-300", 0.0},
      {"1e400", HUGE_VAL},
      {"-1e99999999999999999999", -HUGE_VAL},
      {"0,001e311", 1e308},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_decimal(c.text), c.value) << c.text.value_or("<absent>");
  }
}

// Out of range, the result is clamped to plus or minus the largest float rather than becoming
// infinite; "1e-50" is too small for a float and gives 0.
TEST(Numbers, FloatFieldsStayInTheFloatRange) {
  EXPECT_EQ(parse_float("2,5"), 2.5f);
  EXPECT_EQ(parse_float("1e39"), std::numeric_limits<float>::max());
  EXPECT_EQ(parse_float("-1e400"), -std::numeric_limits<float>::max());
  EXPECT_EQ(parse_float("1e-50"), 0.0f);
}

// The codes "0" to "3" give 10 raised to the code, and any other text gives 1. Only the first
// character counts ("21" gives 100), and a leading blank is not skipped (" 2" gives 1).
TEST(Numbers, PriceUnitCodes) {
  struct Case {
    Field text;
    std::int16_t unit;
  } cases[] = {
      {"0", 1}, {"1", 10},   {"2", 100},        {"3", 1000}, {"9", 1},
      {"x", 1}, {"21", 100}, {std::nullopt, 1}, {"", 1},     {" 2", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_price_unit(c.text), c.unit) << c.text.value_or("<absent>");
  }
}

}  // namespace
}  // namespace dn
