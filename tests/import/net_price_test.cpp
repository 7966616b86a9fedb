#include "import/net_price.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dn {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(NetPrice, ByDiscountGroup) {
  struct Case {
    std::int32_t base;
    std::uint8_t kind;
    std::int32_t value;
    std::int32_t net;
  } cases[] = {
      {10000, 1, 3550, 6450},    // discount of 35.50 %
      {10000, 1, 2500, 7500},    //
      {10000, 0, 2500, 7500},    // every kind but 2 and 3 is a discount
      {10000, 7, 2500, 7500},    //
      {10000, 2, 650, 6500},     // multiplier 0.650
      {10000, 2, 800, 8000},     //
      {10000, 3, 2500, 12500},   // surcharge of 25 %: above the base, never below
      {10000, 3, 0, 10000},      //
      {999, 1, 5000, 500},       // rounded half up
      {0, 2, 800, 0},            //
      {kMax, 2, 2000000, kMax},  // clamped, never wrapped
      {kMin, 2, 2000000, kMin},  //
      {kMax, 3, kMax, kMax},     //
      {kMax, 1, kMin, kMax},     //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(net_price_by_group(c.base, c.kind, c.value), c.net)
        << c.base << " kind " << int{c.kind} << " value " << c.value;
  }
}

TEST(NetPrice, PriceRecordAdjustments) {
  EXPECT_EQ(apply_discount(20000, 1000), 18000);
  EXPECT_EQ(apply_surcharge(18000, 500), 18900);
  EXPECT_EQ(apply_multiplier(20000, 800), 16000);
  EXPECT_EQ(apply_discount(999, 5000), 499);  // the discount's share is rounded half up
  EXPECT_EQ(apply_surcharge(-18000, 500), -18900);
  EXPECT_EQ(apply_surcharge(199, 1), 199);  // the division truncates
  // Beyond 32 bits the products stay defined and the results are clamped.
  EXPECT_EQ(apply_surcharge(kMax, kMax), kMax);
  EXPECT_EQ(apply_surcharge(kMax, kMin), kMin);
  EXPECT_EQ(apply_multiplier(kMax, kMax), kMax);
  EXPECT_EQ(apply_discount(kMax, kMin), kMax);
  EXPECT_EQ(apply_discount(kMax, kMax), kMin);
}

TEST(NetPrice, DoublesBecomePricesTruncatedAndClamped) {
  EXPECT_EQ(price_from_double(6450.999), 6450);
  EXPECT_EQ(price_from_double(-6450.999), -6450);
  EXPECT_EQ(price_from_double(3e10), kMax);
  EXPECT_EQ(price_from_double(-3e10), kMin);
  EXPECT_EQ(price_from_double(HUGE_VAL), kMax);
  EXPECT_EQ(price_from_double(-HUGE_VAL), kMin);
  EXPECT_EQ(price_from_double(std::nan("")), 0);
}

}  // namespace
}  // namespace dn
