/*
 * Computes prices as 32-bit integers. Group net prices, discounts and multipliers go through
 * double arithmetic and price_from_double, which truncates toward zero, clamps to the int32 range
 * and turns NaN into 0. The surcharge uses 64-bit integer arithmetic and clamp_price.
 */
#include "import/net_price.h"

#include <cmath>
#include <limits>

namespace dn {

namespace {

std::int32_t clamp_price(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::int32_t price_from_double(double amount) {
  if (std::isnan(amount)) return 0;
  const double t = std::trunc(amount);
  // Compared in double before converting: converting a value out of range is undefined.
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

std::int32_t net_price_by_group(std::int32_t base, std::uint8_t kind, std::int32_t value) {
  const double b = base;
  const double v = value;
  switch (kind) {
    case kDiscountKindMultiplier:
      // The value is in thousandths: base 2000 with value 1500 gives 3000000.5 times 0.001, that
      // is 3000.0005, truncated to 3000.
      return price_from_double((b * v + 500.0) * 0.001);
    case kDiscountKindSurcharge:
      // The value is in hundredths of a percent: base 1000 with value 250 gives 1025 + 0.5,
      // truncated to 1025.
      return price_from_double(b * (1.0 + v * 0.0001) + 0.5);
    default:
      // Any other kind is a discount: base 1000 with value 250 gives 975.5, truncated to 975.
      return price_from_double(b * (1.0 - v * 0.0001) + 0.5);
  }
}

std::int32_t apply_discount(std::int32_t n, std::int32_t d) {
  // The share is rounded half away from zero for positive products: n 1000 with d 250 gives minus
  // 25.5, truncated to minus 25, so the result is 975.
  const double share = std::trunc(-(static_cast<double>(d) * n + 5000.0) * 0.0001);
  return price_from_double(static_cast<double>(n) + share);
}

std::int32_t apply_multiplier(std::int32_t n, std::int32_t m) {
  return price_from_double((static_cast<double>(m) * n + 500.0) * 0.001);
}

// The integer division truncates toward zero: s 250 and n 1000 give 10250 times 1000 divided by
// 10000, that is 1025.
std::int32_t apply_surcharge(std::int32_t n, std::int32_t s) {
  // |s + 10000| < 2^32 and |n| <= 2^31: the product stays below 2^63.
  return clamp_price((static_cast<std::int64_t>(s) + 10000) * n / 10000);
}

}  // namespace dn
