#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace dn {

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::size_t skip_blanks(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_blank(text[i])) ++i;
  return i;
}

}  // namespace

bool read_leading_int(std::string_view text, std::int32_t* out) {
  *out = 0;
  std::size_t i = skip_blanks(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate in 64 bits and stop growing once past the 32-bit range, so any number of
  // digits is safe.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  bool any_digit = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any_digit = true;
    if (magnitude <= limit) magnitude = magnitude * 10 + (text[i] - '0');
  }
  if (!any_digit) return false;
  if (negative) {
    *out = magnitude >= limit ? std::numeric_limits<std::int32_t>::min()
                              : static_cast<std::int32_t>(-magnitude);
  } else {
    *out = magnitude >= limit ? std::numeric_limits<std::int32_t>::max()
                              : static_cast<std::int32_t>(magnitude);
  }
  return true;
}

bool read_decimal(std::string_view text, double* out) {
  *out = 0.0;
  std::size_t i = skip_blanks(text);
  std::string number(text.substr(i));
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  // from_chars reads the C locale's form whatever the process locale is; it does not take
  // a leading '+', which strtod does.
  std::size_t start = 0;
  if (!number.empty() && number[0] == '+') {
    start = 1;
    if (number.size() > 1 && number[1] == '-') return false;
  }
  double value = 0.0;
  auto [end, ec] = std::from_chars(number.data() + start, number.data() + number.size(), value,
                                   std::chars_format::general);
  (void)end;
  if (ec != std::errc()) return false;
  if (!std::isfinite(value)) return false;
  *out = value;
  return true;
}

}  // namespace dn
