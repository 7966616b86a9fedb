/*
 * Decodes DATANORM field text into integers, decimals and price units; every integer is read as 64
 * bits, then saturated to its target width.
 */
#include "import/fields.h"

#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace dn {

namespace {

template <class T>
T clamp_to(std::int64_t v) {
  // Saturates instead of wrapping: for uint8_t, -5 gives 0 and 300 gives 255.
  if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

std::int64_t parse_wide(Field field) {
  return field ? parse_leading_integer(*field) : 0;
}

}  // namespace

std::int32_t parse_int32(Field field) {
  return clamp_to<std::int32_t>(parse_wide(field));
}
std::int16_t parse_int16(Field field) {
  return clamp_to<std::int16_t>(parse_wide(field));
}
std::uint8_t parse_uint8(Field field) {
  return clamp_to<std::uint8_t>(parse_wide(field));
}

double parse_decimal(Field field) {
  return field ? parse_leading_decimal(*field) : 0.0;
}

float parse_float(Field field) {
  const double v = parse_decimal(field);
  constexpr double kMax = std::numeric_limits<float>::max();
  // Converting a double beyond float's range is undefined, so such values, HUGE_VAL included, give
  // the largest float of that sign.
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

std::int16_t parse_price_unit(Field field) {
  if (!field || field->empty()) return 1;
  // Only the first character counts, so "12" gives 10.
  switch ((*field)[0]) {
    case '1':
      return 10;
    case '2':
      return 100;
    case '3':
      return 1000;
    default:
      return 1;
  }
}

}  // namespace dn
