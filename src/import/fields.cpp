#include "import/fields.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace dn {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// White space as the C library's "C" locale knows it.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::size_t skip_space(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  return i;
}

// The integer of a field, saturated far beyond every target's range so that it cannot
// overflow however many digits follow.
std::int64_t parse_wide(Field field) {
  if (!field) return 0;
  std::string_view s = *field;
  std::size_t i = skip_space(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  constexpr std::int64_t kSaturated = std::int64_t{1} << 40;
  std::int64_t v = 0;
  for (; i < s.size() && is_digit(s[i]); ++i) {
    if (v < kSaturated) v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

template <class T>
T clamp_to(std::int64_t v) {
  if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// For a number that did not fit a double: true when it was too large, false when too
// small. Decided by the decimal exponent of its first significant digit.
bool too_large(std::string_view mantissa, std::int64_t exponent) {
  std::size_t int_digits = 0;
  while (int_digits < mantissa.size() && is_digit(mantissa[int_digits])) ++int_digits;
  std::int64_t place = static_cast<std::int64_t>(int_digits);  // exponent of digit + 1
  for (char c : mantissa) {
    if (c == '.' || c == ',') continue;
    --place;
    if (c != '0') break;
  }
  return place + exponent >= 0;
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
  if (!field) return 0.0;
  std::string_view s = *field;
  std::size_t i = skip_space(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // The longest prefix that is a number: digits, one decimal sign, digits, and an exponent
  // only when it has digits.
  const std::size_t begin = i;
  std::size_t digits = 0;
  for (; i < s.size() && is_digit(s[i]); ++i) ++digits;
  if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
    for (++i; i < s.size() && is_digit(s[i]); ++i) ++digits;
  }
  if (digits == 0) return 0.0;
  const std::size_t mantissa_end = i;
  std::int64_t exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    bool exponent_negative = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      exponent_negative = s[j] == '-';
      ++j;
    }
    if (j < s.size() && is_digit(s[j])) {
      exponent = parse_wide(s.substr(j));
      if (exponent_negative) exponent = -exponent;
      while (j < s.size() && is_digit(s[j])) ++j;
      i = j;
    }
  }

  // from_chars wants a point; numbers longer than the line buffers are rare enough to
  // allocate for.
  std::string_view number = s.substr(begin, i - begin);
  char small[320];
  std::string large;
  char* text = small;
  if (number.size() > sizeof small) {
    large.resize(number.size());
    text = large.data();
  }
  for (std::size_t k = 0; k < number.size(); ++k) text[k] = number[k] == ',' ? '.' : number[k];

  double v = 0.0;
  auto result = std::from_chars(text, text + number.size(), v, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    v = too_large(s.substr(begin, mantissa_end - begin), exponent) ? HUGE_VAL : 0.0;
  }
  return negative ? -v : v;
}

float parse_float(Field field) {
  const double v = parse_decimal(field);
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

std::int16_t parse_price_unit(Field field) {
  if (!field || field->empty()) return 1;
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
