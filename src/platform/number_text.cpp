#include "platform/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

std::int64_t parse_leading_integer(std::string_view text, bool* digits) {
  std::size_t i = skip_space(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  constexpr std::int64_t kSaturated = std::int64_t{1} << 40;
  const std::size_t first_digit = i;
  std::int64_t v = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    if (v < kSaturated) v = v * 10 + (text[i] - '0');
  }
  if (digits != nullptr) *digits = i > first_digit;
  return negative ? -v : v;
}

double parse_leading_decimal(std::string_view s, bool* found) {
  if (found != nullptr) *found = false;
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
  if (found != nullptr) *found = true;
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
      exponent = parse_leading_integer(s.substr(j));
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

bool read_leading_int(std::string_view text, std::int32_t* out) {
  bool digits = false;
  const std::int64_t v = parse_leading_integer(text, &digits);
  *out = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  return digits;
}

bool read_decimal(std::string_view text, double* out) {
  bool found = false;
  const double v = parse_leading_decimal(text, &found);
  *out = 0.0;
  if (!found || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace dn
