/*
 * Checks the price texts and entry parsing. format_price serves the pane, export_price_text the
 * export and edit_price_text the edit dialog. decode_price_entry, price_entry_out_of_range and
 * decode_price_unit_entry read typed entries. Prices are stored as hundredths in a 32-bit integer.
 * The tables pin down copper surcharge, euro conversion, markup, float rounding and the clamping
 * of out-of-range input. One test checks that the process locale leaves the decimal separator
 * alone.
 */
#include "browse/price_format.h"

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace dn {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Copper fields of a test article; all zero means no copper kind and so no surcharge.
struct Copper {
  char kind = 0;
  std::int16_t base = 0;
  float weight = 0;
};

ArticleRecord article_with(Copper copper) {
  ArticleRecord r;
  r.bytes[article_field::copper_kind] = copper.kind;
  r.set_i16(article_field::copper_base, copper.base);
  r.set_copper_weight(copper.weight);
  return r;
}

// euro_factor comes from derive_euro_factor, so a case names only currency and euro display.
// Copper price and markup default to kDefaultCopperPrice and 1.
PriceSettings settings_for(std::int16_t data_currency, std::int32_t show_in_euro,
                           std::int32_t copper_price = kDefaultCopperPrice,
                           float markup_factor = 1.0f) {
  PriceSettings s;
  s.data_currency = data_currency;
  s.show_in_euro = show_in_euro;
  s.euro_factor = derive_euro_factor(data_currency, show_in_euro);
  s.copper_price = copper_price;
  s.markup_factor = markup_factor;
  return s;
}

TEST(FormatPrice, ArithmeticTable) {
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* label;
    std::int32_t price;
    Copper copper;
    PriceSettings settings;
    const char* expected;
  };
  // Copper kind 1 adds (copper price in whole units minus base) times weight times 0.01f to the
  // hundredths. For example, 30000 gives 300, 300 - 150 = 150, and 150 x 2.5 x 0.01 = 3.75, so
  // 12345 + 3.75 rounds to 12349, shown 123.49. Zero or negative results show "-". The euro cases
  // divide by 1.95583 DM or 13.7603 ATS per euro: 195583 becomes 1000.00.
  const Case cases[] = {
      {"plain", 12345, {}, settings_for(currency::dm, 0), "123.45"},
      {"one hundredth", 1, {}, settings_for(currency::dm, 0), "0.01"},
      {"copper kind 1, worked example",
       12345,
       {'1', 150, 2.5f},
       settings_for(currency::dm, 0, 30000),
       "123.49"},
      // 150.75 counts as 150: d = 50 gives 100.50, a rounded 151 would give 100.51.
      {"hundredths of the copper price dropped",
       10000,
       {'1', 100, 100.0f},
       settings_for(currency::dm, 0, 15075),
       "100.50"},
      {"copper kind 2", 1000, {'2', 0, 10.0f}, settings_for(currency::dm, 0, 15000), "10.02"},
      {"other copper kind adds nothing",
       1000,
       {'3', 0, 10.0f},
       settings_for(currency::dm, 0),
       "10.00"},
      {"no copper kind adds nothing", 1000, {0, 0, 10.0f}, settings_for(currency::dm, 0), "10.00"},
      {"zero price gets no surcharge", 0, {'1', 0, 100.0f}, settings_for(currency::dm, 0), "-"},
      {"negative price", -500, {}, settings_for(currency::dm, 0), "-"},
      {"surcharge below the base pulls the price under 0",
       100,
       {'1', 300, 100.0f},
       settings_for(currency::dm, 0, 15000),
       "-"},
      {"DM shown in euro", 195583, {}, settings_for(currency::dm, 1), "1000.00"},
      {"ATS shown in euro", 137603, {}, settings_for(currency::ats, 1), "100.00"},
      {"EUR shown in euro is not changed", 12345, {}, settings_for(currency::eur, 1), "123.45"},
      {"markup 10 percent", 1000, {}, settings_for(currency::dm, 0, 15000, 1.1f), "11.00"},
      // 1572864 x 1.1f = 1730150.4375 exactly; as a float it is 1730150.5, one cent more.
      {"marked-up price is rounded to a float",
       1572864,
       {},
       settings_for(currency::dm, 0, 15000, 1.1f),
       "17301.51"},
      // 127 x 18.5 x 0.01f lies just below 23.495; with the decimal 0.01 it would not.
      {"copper factor is the float 0.01f",
       1,
       {'1', 150, 18.5f},
       settings_for(currency::dm, 0, 27775),
       "0.24"},
      // 100 + 27 x 68.5 x 0.01f rounds once to 118.495003f; rounding each product to a
      // float on the way would give 118.494995f and 1.18.
      {"surcharge sum is rounded to a float once",
       100,
       {'1', 0, 68.5f},
       settings_for(currency::dm, 0, 2700),
       "1.19"},
      {"damaged copper weight", 1000, {'1', 0, kNaN}, settings_for(currency::dm, 0), "-"},
      {"markup beyond the float range", kMax, {}, settings_for(currency::dm, 0, 15000, 1e30f), "-"},
  };
  for (const Case& c : cases) {
    // Each case builds an article holding only its copper fields, and the label names the failing
    // case.
    EXPECT_EQ(format_price(c.price, article_with(c.copper), c.settings), c.expected) << c.label;
  }
}

TEST(ExportPriceText, CurrencyTable) {
  struct Case {
    const char* label;
    std::int32_t price;
    Copper copper;
    PriceSettings settings;
    const char* expected;
  };
  // A stray factor of 0.5 on EUR and on no-currency settings shows these are never converted,
  // whatever euro_factor holds.
  PriceSettings eur_with_stray_factor = settings_for(currency::eur, 1);
  eur_with_stray_factor.euro_factor = 0.5;
  PriceSettings none_with_stray_factor = settings_for(currency::none, 1);
  none_with_stray_factor.euro_factor = 0.5;
  // The export writes a comma and appends the currency; it adds the copper surcharge but not the
  // markup. 12345 DM at 1.95583 is about 6311.9 hundredths, 63,12 EUR. At 13.7603 ATS per euro it
  // is about 897.1 hundredths, 8,97 EUR.
  const Case cases[] = {
      {"DM", 12345, {}, settings_for(currency::dm, 0), "123,45 DM"},
      {"DM shown in euro", 12345, {}, settings_for(currency::dm, 1), "63,12 EUR"},
      {"ATS", 12345, {}, settings_for(currency::ats, 0), "123,45 ATS"},
      {"ATS shown in euro", 12345, {}, settings_for(currency::ats, 1), "8,97 EUR"},
      {"EUR", 12345, {}, settings_for(currency::eur, 0), "123,45 EUR"},
      {"EUR data is never converted", 12345, {}, eur_with_stray_factor, "123,45 EUR"},
      {"no currency: amount alone", 12345, {}, settings_for(currency::none, 0), "123,45"},
      {"no currency: not converted", 12345, {}, none_with_stray_factor, "123,45"},
      {"unknown currency value", 12345, {}, settings_for(7, 0), "123,45"},
      {"markup is not applied", 12345, {}, settings_for(currency::dm, 0, 15000, 1.1f), "123,45 DM"},
      {"copper surcharge is applied",
       12345,
       {'1', 150, 2.5f},
       settings_for(currency::dm, 0, 30000),
       "123,49 DM"},
      {"zero price", 0, {'1', 0, 100.0f}, settings_for(currency::dm, 0), "-"},
      {"negative price", -1, {}, settings_for(currency::eur, 0), "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(export_price_text(c.price, article_with(c.copper), c.settings), c.expected)
        << c.label;
  }
}

TEST(EditPriceText, ShowsTheStoredPriceOnly) {
  // Ignores copper and settings: only the stored hundredths are shown, and "-" for zero and below.
  EXPECT_EQ(edit_price_text(12345), "123.45");
  EXPECT_EQ(edit_price_text(1), "0.01");
  EXPECT_EQ(edit_price_text(kMax), "21474836.47");
  EXPECT_EQ(edit_price_text(0), "-");
  EXPECT_EQ(edit_price_text(-5), "-");
  EXPECT_EQ(edit_price_text(kMin), "-");
}

TEST(EditPriceText, ReadsBackUnchanged) {
  // Includes 16777217, the first integer a float cannot hold exactly, and kMax; both must come
  // back unchanged.
  for (std::int32_t p : {1, 5, 10, 99, 100, 1234, 12345, 99999, 16777217, 999999999, kMax}) {
    EXPECT_EQ(decode_price_entry(edit_price_text(p)), p) << p;
  }
}

TEST(DecodePriceEntry, Table) {
  struct Case {
    const char* text;
    std::int32_t expected;
  };
  // Comma and point both separate decimals, and a third decimal rounds half up. Leading blanks,
  // one plus sign and trailing text are accepted. Text without a number gives 0, and values beyond
  // the int32 range clamp to kMax or kMin.
  const Case cases[] = {
      {"12,5", 1250},
      {"12.5", 1250},
      {"12,344", 1234},
      {"12,345", 1235},
      {"123,45", 12345},
      {"0,01", 1},
      {",5", 50},
      {"7.", 700},
      {"  7,5", 750},
      {"+7", 700},
      {"+-7", 0},
      {"1e2", 10000},
      {"12,5 DM", 1250},
      {"-", 0},
      {"", 0},
      {"abc", 0},
      {"nan", 0},
      // Only the first 11 characters count: the exponent is cut away.
      {"0,000000001e12", 0},
      {"99999999999", kMax},
      {"-99999999999", kMin},
      {"1e400", kMax},
      {"1e-400", 0},
      {"inf", 0},  // words are no prices, whatever strtod makes of them
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_price_entry(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(DecodePriceEntry, OutOfRangeIsTold) {
  // Fits: entries inside the int32 hundredths range, including kMin, and entries that decode to 0.
  // Beyond: entries decode_price_entry would clamp.
  for (const char* fits : {"21474836.47", "-21474836.48", "0", "", "abc", "nan", "-", "1e2"}) {
    EXPECT_FALSE(price_entry_out_of_range(fits)) << fits;
  }
  for (const char* beyond : {"21474836.48", "99999999,99", "-21474836.50", "1e30", "-1e30"}) {
    EXPECT_TRUE(price_entry_out_of_range(beyond)) << beyond;
  }
}

TEST(DecodePriceUnitEntry, Table) {
  struct Case {
    const char* text;
    std::int16_t expected;
  };
  // Digit strings, with blanks around them allowed, give their value, and anything above 1000
  // gives 1000. Zero, signs, other characters and empty entries give 1.
  const Case cases[] = {
      {"1", 1},
      {"10", 10},
      {"1000", 1000},
      {" 100 ", 100},
      {"0001000", 1000},
      {"5000", 1000},
      // Above 32767 the number is still a large one, not a wrapped 16-bit value.
      {"40000", 1000},
      {"70000", 1000},
      {"99999999999999999999", 1000},
      {"0", 1},
      {"0000", 1},
      {"-5", 1},
      {"+5", 1},
      {"abc", 1},
      {"12abc", 1},
      {"", 1},
      {"   ", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_price_unit_entry(c.text), c.expected) << '"' << c.text << '"';
  }
}

// The GUI runs under the user's locale, whose decimal separator may be a comma. Runs
// where a German locale is installed (skipped otherwise).
TEST(PriceText, IgnoresTheProcessLocale) {
  // Copied into a string because the pointer setlocale returns can be overwritten by the next
  // setlocale call.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* german = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      german = name;
      break;
    }
  }
  if (german == nullptr) GTEST_SKIP() << "no German locale installed";
  const std::string pane = format_price(12345, ArticleRecord{}, PriceSettings{});
  const std::int32_t typed_point = decode_price_entry("12.5");
  const std::int32_t typed_comma = decode_price_entry("12,5");
  // Restored right after the calls under test and before any check runs, so the following tests
  // get the saved locale back.
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(pane, "123.45") << german;
  EXPECT_EQ(typed_point, 1250) << german;
  EXPECT_EQ(typed_comma, 1250) << german;
}

}  // namespace
}  // namespace dn
