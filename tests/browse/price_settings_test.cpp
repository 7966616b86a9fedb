/*
 * Checks derive_euro_factor over a table: only a DM or ATS data currency with show_in_euro set
 * gives a factor other than 1.0, while euro data, a zero flag, no currency and the unknown code 9
 * all give 1.0.
 */
#include "browse/price_settings.h"

#include <gtest/gtest.h>

namespace dn {
namespace {

TEST(DeriveEuroFactor, Table) {
  struct Case {
    std::int16_t data_currency;
    std::int32_t show_in_euro;
    double expected;
  };
  const Case cases[] = {
      {currency::dm, 1, 0.5112918811962185},
      {currency::ats, 1, 0.07267283416785972},
      {currency::eur, 1, 1.0},
      {currency::dm, 0, 1.0},
      {currency::ats, 0, 1.0},
      // No currency chosen: nothing to convert from.
      {currency::none, 1, 1.0},
      {9, 1, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(derive_euro_factor(c.data_currency, c.show_in_euro), c.expected)
        << c.data_currency << '/' << c.show_in_euro;
  }
}

}  // namespace
}  // namespace dn
