/*
 * Tests the logic behind the currency and copper-price dialogs, which work on a PriceSettings
 * value built by settings_for. currency_dialog_state derives the dialog's initial choice and euro
 * box, and apply_currency_dialog writes the choice back along with the euro factor. The copper
 * dialog reads the CU key from DATANORM.INI through Config on opening and writes it back on OK.
 * Prices are kept in hundredths.
 */
#include "shell/price_dialogs.h"

#include <gtest/gtest.h>

#include "support/price_settings_for.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::settings_for;
using test::TempDir;

TEST(CurrencyDialog, OpensWithTheSettings) {
  struct Case {
    std::int16_t data_currency;
    std::int32_t show_in_euro;
    CurrencyChoice choice;
    bool enabled;
  };
  // An unknown data currency such as 9 falls back to the none choice, and only EUR disables the
  // euro box. The box's check mark follows show_in_euro whatever the currency.
  const Case cases[] = {
      {currency::none, 1, CurrencyChoice::none, true},
      {currency::dm, 0, CurrencyChoice::dm, true},
      {currency::ats, 1, CurrencyChoice::ats, true},
      {currency::eur, 1, CurrencyChoice::eur, false},
      {9, 0, CurrencyChoice::none, true},
  };
  for (const Case& c : cases) {
    const CurrencyDialogState st =
        currency_dialog_state(settings_for(c.data_currency, c.show_in_euro));
    EXPECT_EQ(st.choice, c.choice) << c.data_currency;
    EXPECT_EQ(st.euro_box_enabled, c.enabled) << c.data_currency;
    EXPECT_EQ(st.euro_box_checked, c.show_in_euro != 0) << c.data_currency;
  }
  EXPECT_FALSE(euro_box_enabled(CurrencyChoice::eur));
  for (CurrencyChoice c : {CurrencyChoice::none, CurrencyChoice::dm, CurrencyChoice::ats})
    EXPECT_TRUE(euro_box_enabled(c));
}

TEST(CurrencyDialog, OkSetsCurrencyDisplayAndFactor) {
  struct Case {
    const char* label;
    std::int16_t before;
    CurrencyChoice choice;
    bool checked;
    std::int16_t data_currency;
    double euro_factor;
  };
  // The factor is the euro factor of the chosen or kept currency only when the box is checked and
  // that currency is DM or ATS; otherwise it is 1.0. With no choice the old currency stays, and
  // show_in_euro follows the box even for EUR.
  const Case cases[] = {
      {"DM in euro", currency::none, CurrencyChoice::dm, true, currency::dm, kEuroFactorDm},
      {"ATS in euro", currency::dm, CurrencyChoice::ats, true, currency::ats, kEuroFactorAts},
      {"DM as DM", currency::ats, CurrencyChoice::dm, false, currency::dm, 1.0},
      {"EUR, box left marked", currency::dm, CurrencyChoice::eur, true, currency::eur, 1.0},
      {"EUR without mark", currency::dm, CurrencyChoice::eur, false, currency::eur, 1.0},
      {"no choice keeps the currency", currency::none, CurrencyChoice::none, true, currency::none,
       1.0},
      {"no choice, DM data", currency::dm, CurrencyChoice::none, true, currency::dm, kEuroFactorDm},
  };
  for (const Case& c : cases) {
    PriceSettings s = settings_for(c.before, 0);
    // copper_price gets a marker value to show that the currency dialog leaves it untouched.
    s.copper_price = 1234;
    apply_currency_dialog(c.choice, c.checked, &s);
    EXPECT_EQ(s.data_currency, c.data_currency) << c.label;
    EXPECT_EQ(s.show_in_euro, c.checked ? 1 : 0) << c.label;
    EXPECT_EQ(s.euro_factor, c.euro_factor) << c.label;
    EXPECT_EQ(s.copper_price, 1234) << c.label;
  }
}

// The unit names the data currency, with no currency shown as DM, unless show_in_euro is set,
// which makes it EUR.
TEST(CopperDialog, UnitText) {
  EXPECT_EQ(copper_unit_text(settings_for(currency::none, 0)), "DM pro 100 kg");
  EXPECT_EQ(copper_unit_text(settings_for(currency::dm, 0)), "DM pro 100 kg");
  EXPECT_EQ(copper_unit_text(settings_for(currency::ats, 0)), "ATS pro 100 kg");
  EXPECT_EQ(copper_unit_text(settings_for(currency::eur, 0)), "EUR pro 100 kg");
  EXPECT_EQ(copper_unit_text(settings_for(currency::ats, 1)), "EUR pro 100 kg");
  EXPECT_EQ(copper_unit_text(settings_for(currency::none, 1)), "EUR pro 100 kg");
}

TEST(CopperDialog, OpeningReadsCuWithTheDefault300) {
  TempDir dir;
  Config config(posix_env(), dir.file("DATANORM.INI"));
  PriceSettings s = settings_for(currency::dm, 0);
  // With no INI file, the default of 300 is returned formatted and stored as 30000 hundredths, and
  // no file is created.
  EXPECT_EQ(open_copper_dialog(config, &s), "300.00");
  EXPECT_EQ(s.copper_price, 30000);  // in force even if the dialog is cancelled now
  EXPECT_FALSE(dir.exists("DATANORM.INI"));

  // The INI value may use a comma as the decimal point. The returned text is padded to six
  // characters, so 12,5 reads as " 12.50".
  dir.write("DATANORM.INI", "[PARAM]\r\nCU=12,5\r\n");
  EXPECT_EQ(open_copper_dialog(config, &s), " 12.50");
  EXPECT_EQ(s.copper_price, 1250);

  // Shown in euro: the stored DM price converted.
  dir.write("DATANORM.INI", "[PARAM]\r\nCU=150\r\n");
  // With show_in_euro set, the settings keep the stored DM price of 15000 hundredths. Only the
  // returned text is divided by the DM euro factor.
  s = settings_for(currency::dm, 1);
  EXPECT_EQ(open_copper_dialog(config, &s), " 76.69");
  EXPECT_EQ(s.copper_price, 15000);
}

TEST(CopperDialog, OkStoresTheDataCurrencyPrice) {
  struct Case {
    const char* entry;
    std::int16_t data_currency;
    std::int32_t show_in_euro;
    std::int32_t copper_price;
    const char* cu;
  };
  // Input that does not parse to a positive amount is stored as one hundredth, the minimum: zero,
  // text, an empty field or a negative. A value typed in euro is converted back to DM, so 76,69
  // becomes 14999. A result past the 32-bit range clamps to 2147483647.
  const Case cases[] = {
      {"76,69", currency::dm, 1, 14999, "149.99"},  // typed in euro, stored in DM
      {"76,69", currency::dm, 0, 7669, " 76.69"},
      {"0.29", currency::eur, 0, 29, "  0.29"},  // no hundredth lost to binary fractions
      {"0", currency::dm, 0, 1, "  0.01"},
      {"Kupfer", currency::dm, 0, 1, "  0.01"},
      {"", currency::dm, 0, 1, "  0.01"},
      {"-5", currency::dm, 0, 1, "  0.01"},
      {"12345,678999", currency::eur, 0, 1234567, "12345.67"},     // nine characters are read
      {"999999999", currency::ats, 1, 2147483647, "21474836.47"},  // beyond 32 bits: the largest
  };
  for (const Case& c : cases) {
    TempDir dir;
    Config config(posix_env(), dir.file("DATANORM.INI"));
    PriceSettings s = settings_for(c.data_currency, c.show_in_euro);
    ASSERT_TRUE(apply_copper_dialog(c.entry, config, &s).ok()) << c.entry;
    EXPECT_EQ(s.copper_price, c.copper_price) << c.entry;
    // CU is written with a dot and padded to width six, under a [PARAM] section with CRLF line
    // ends.
    EXPECT_EQ(dir.read("DATANORM.INI"), std::string("[PARAM]\r\nCU=") + c.cu + "\r\n") << c.entry;
  }
}

}  // namespace
}  // namespace dn
