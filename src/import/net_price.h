// The price arithmetic of the article and price imports: the net price a discount group
// gives, and the three adjustments of a price record (discount, multiplier, surcharge).
//
// Prices are signed 32-bit amounts in hundredths of the data currency. Every result is
// defined for every input: products are formed in double precision or in 64 bits, and a
// result is truncated toward zero and then clamped to the 32-bit range, never wrapped.
//
// Threads: pure functions.
#pragma once

#include <cstdint>

namespace dn {

// Discount-group kinds (the kind byte of a discount record). Any other kind is a discount.
inline constexpr std::uint8_t kDiscountKindMultiplier = 2;
inline constexpr std::uint8_t kDiscountKindSurcharge = 3;

// A floating-point amount as a stored price: truncated toward zero, clamped to the 32-bit
// range; not a number gives 0.
std::int32_t price_from_double(double amount);

// The net price of `base` under a discount group of `kind` and `value`:
//   kind 2 (multiplier in thousandths):           (base * value + 500) * 0.001
//   kind 3 (surcharge in hundredths of a percent): base * (1 + value * 0.0001) + 0.5
//   any other kind (discount, same unit):          base * (1 - value * 0.0001) + 0.5
// A surcharge group raises the price: computing it as a discount would give a net price
// below the gross price.
std::int32_t net_price_by_group(std::int32_t base, std::uint8_t kind, std::int32_t value);

// Price-record adjustments of a net price n:
// discount d in hundredths of a percent: n less its d/10000 share, rounded half up;
std::int32_t apply_discount(std::int32_t n, std::int32_t d);
// multiplier m in thousandths: (m * n + 500) * 0.001;
std::int32_t apply_multiplier(std::int32_t n, std::int32_t m);
// surcharge s in hundredths of a percent: ((s + 10000) * n) / 10000 in 64-bit integers,
// the division truncating toward zero.
std::int32_t apply_surcharge(std::int32_t n, std::int32_t s);

}  // namespace dn
