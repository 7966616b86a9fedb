/*
 * Checks parse_header, which reads a header line by fixed positions: "V", seven unread characters,
 * three texts of 40, 40 and 35 characters, a two-character version and a currency code. A fallback
 * accepts version and currency one place later, only in lines of exactly 129 characters.
 * currency_from_code turns the currency text into a number.
 */
#include "import/header_record.h"

#include <gtest/gtest.h>

#include <string>

#include "support/datanorm_input.h"

namespace dn {
namespace {

using test::pad;

// A header laid out by position: "V", 7 characters not read, three texts, version, currency.
std::string header(const std::string& version, const std::string& currency) {
  // The first test asserts that this layout comes to 128 characters when both version and currency
  // are filled.
  return test::header_line(version + currency, "", "Elektro-Gro\xDFhandel Muster",
                           "Preisliste 2024", "Kunde 4711");
}

TEST(HeaderRecord, ReadsTheTextsVersionAndCurrencyByPosition) {
  const std::string line = header("04", "EUR");
  ASSERT_EQ(line.size(), 128u);
  const HeaderInfo h = parse_header(line);
  EXPECT_EQ(h.text1, pad("Elektro-Gro\xDFhandel Muster", 40));
  EXPECT_EQ(h.text2, pad("Preisliste 2024", 40));
  EXPECT_EQ(h.text3, pad("Kunde 4711", 35));
  EXPECT_EQ(h.version, 4);
  EXPECT_EQ(h.currency, "EUR");
  EXPECT_FALSE(h.shifted);
}

// A blank on either side of one digit still reads as version 4. A line ending at 124 characters
// holds only half the version and gives 0, while one ending at 125 characters holds it whole; the
// currency is whatever of its three characters is present.
TEST(HeaderRecord, Versions) {
  struct Case {
    const char* name;
    std::string line;
    int version;
    std::string_view currency;
  } cases[] = {
      {"04", header("04", "DEM"), 4, "DEM"},
      {"03", header("03", "DEM"), 3, "DEM"},
      {"blank and 4", header(" 4", ""), 4, ""},
      {"4 and blank", header("4 ", "ATS"), 4, "ATS"},
      {"no digits", header("xx", "EUR"), 0, "EUR"},
      {"line of 100 characters", header("04", "EUR").substr(0, 100), 0, ""},
      {"line ends at position 124", header("04", "").substr(0, 124), 0, ""},
      {"line ends at position 125", header("04", ""), 4, ""},
      {"currency cut short", header("04", "EU"), 4, "EU"},
      {"just the V", "V", 0, ""},
  };
  for (const Case& c : cases) {
    const HeaderInfo h = parse_header(c.line);
    EXPECT_EQ(h.version, c.version) << c.name;
    EXPECT_EQ(h.currency, c.currency) << c.name;
  }
  // The texts are views into the line. Cut at 60 characters, text1 still has all 40 characters,
  // text2 starts after 1 + 7 + 40 = 48 characters and so gets only 12, and text3 is empty.
  const std::string short_line = header("04", "EUR").substr(0, 60);  // the texts point into it
  const HeaderInfo h = parse_header(short_line);
  EXPECT_EQ(h.text1.size(), 40u);
  EXPECT_EQ(h.text2, "Preisliste 2");
  EXPECT_EQ(h.text3, "");
}

// The shifted layout counts only for exactly 129 characters with exactly "04" in the later place;
// other lengths, version 3 or " 4" give 0.
TEST(HeaderRecord, VersionOnePlaceLaterOnlyIn129CharacterLines) {
  // The third text one character longer pushes version and currency one place on.
  const std::string base = header("", "");
  const std::string shifted = base + " 04EUR";
  ASSERT_EQ(shifted.size(), 129u);
  HeaderInfo h = parse_header(shifted);
  EXPECT_EQ(h.version, 4);
  EXPECT_EQ(h.currency, "EUR");
  EXPECT_TRUE(h.shifted);
  EXPECT_EQ(h.text3, pad("Kunde 4711", 35));

  EXPECT_EQ(parse_header(base + " 04EU").version, 0) << "128 characters";
  EXPECT_EQ(parse_header(base + " 04EURO").version, 0) << "130 characters";
  EXPECT_EQ(parse_header(base + " 03EUR").version, 0) << "shifted version 3";
  EXPECT_EQ(parse_header(base + "X 4EUR").version, 0) << "not exactly 04";
  // This line is also 129 characters long, but "04" stands in the usual place, so shifted stays
  // false.
  const std::string usual = base + "04EUR9";  // the usual layout wins when it holds version 4
  h = parse_header(usual);
  EXPECT_EQ(h.version, 4);
  EXPECT_EQ(h.currency, "EUR");
  EXPECT_FALSE(h.shifted);
}

// Matching ignores case but needs exactly three letters: DEM gives 1, ATS gives 2, EUR gives 3,
// and anything else gives 0.
TEST(HeaderRecord, CurrencyCodes) {
  struct Case {
    std::string_view code;
    std::int16_t value;
  } cases[] = {
      {"DEM", 1}, {"ats", 2}, {"eur", 3},  {"EuR", 3}, {"USD", 0},
      {"EU", 0},  {"", 0},    {"EUR ", 0}, {" EU", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(currency_from_code(c.code), c.value) << c.code;
}

}  // namespace
}  // namespace dn
