#include "browse/price_format.h"

#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace dn {
namespace {

// The blanks that the C library skips before a number ("C" locale isspace).
bool is_c_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Rounds to a 32-bit float the way the hardware stores one, but without the undefined
// behaviour of converting a finite double beyond the float range: such a value becomes
// an infinity (and the price "-").
float to_float(double d) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (d > kMax) return std::numeric_limits<float>::infinity();
  if (d < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// The pane's and the export's amount with the copper surcharge. The products are formed in
// double precision and only the sum is rounded to a float, once, so that amounts near a
// half cent do not depend on how a compiler evaluates float expressions. Without a surcharge
// the float comes back unchanged.
float with_copper_surcharge(float v, const ArticleRecord& record, std::int32_t copper_price) {
  if (!(v > 0)) return v;
  return to_float(static_cast<double>(v) +
                  copper_surcharge(record, copper_price, CopperFactors::float_constants));
}

// Hundredths to the text with two decimals; "-" for an amount that is no finite number.
std::string amount_text(double hundredths) {
  const double units = (hundredths + 0.005) * 0.01;
  if (!std::isfinite(units)) return "-";
  return fixed2(units);
}

}  // namespace

double copper_surcharge(const ArticleRecord& record, std::int32_t copper_price,
                        CopperFactors factors) {
  const bool decimal = factors == CopperFactors::decimal;
  double factor;
  switch (record.copper_kind()) {
    case '1':
      factor = decimal ? 0.01 : static_cast<double>(0.01f);
      break;
    case '2':
      factor = decimal ? 0.001 : static_cast<double>(0.001f);
      break;
    default:
      return 0;
  }
  // Whole currency units of the copper price; int32 / 100 minus an int16 cannot overflow.
  const std::int32_t d = copper_price / 100 - record.copper_base();
  return static_cast<double>(d) * static_cast<double>(record.copper_weight()) * factor;
}

ShownCurrency shown_currency(const PriceSettings& settings) {
  switch (settings.data_currency) {
    case currency::eur:
      return {"EUR", false};
    case currency::dm:
    case currency::ats:
      if (settings.show_in_euro != 0) return {"EUR", true};
      return {settings.data_currency == currency::dm ? "DM" : "ATS", false};
    default:
      return {};
  }
}

std::string fixed2(double value) {
  // Large enough for every double in fixed notation: 309 integer digits, sign, point, 2.
  char buf[320];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  if (ec != std::errc{}) return "-";
  return std::string(buf, end);
}

std::string format_price(std::int32_t price, const ArticleRecord& record,
                         const PriceSettings& settings) {
  float v = to_float(static_cast<double>(price) * static_cast<double>(settings.markup_factor));
  v = with_copper_surcharge(v, record, settings.copper_price);
  if (!(v > 0)) return "-";
  const double x = settings.show_in_euro != 0 ? v * settings.euro_factor : v;
  return amount_text(x);
}

std::string export_price_text(std::int32_t price, const ArticleRecord& record,
                              const PriceSettings& settings) {
  const float v = with_copper_surcharge(static_cast<float>(price), record, settings.copper_price);
  if (!(v > 0)) return "-";
  const ShownCurrency shown = shown_currency(settings);
  const double x = shown.converted ? v * settings.euro_factor : v;
  std::string text = amount_text(x);
  if (text == "-") return text;
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  if (!shown.name.empty()) {
    text += ' ';
    text += shown.name;
  }
  return text;
}

std::string edit_price_text(std::int32_t price) {
  if (price <= 0) return "-";
  return amount_text(price);
}

std::int32_t decode_price_entry(std::string_view text) {
  constexpr std::size_t kMaxChars = 11;
  const double value = parse_leading_decimal(text.substr(0, std::min(text.size(), kMaxChars)));
  const double hundredths = std::trunc((value + 0.005) * 100.0);
  if (std::isnan(hundredths)) return 0;
  if (hundredths >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (hundredths <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(hundredths);
}

std::int16_t decode_price_unit_entry(std::string_view text) {
  constexpr unsigned kMin = 1;
  constexpr unsigned kMax = 1000;
  std::size_t i = 0;
  while (i < text.size() && is_c_space(text[i])) ++i;
  const std::size_t first_digit = i;
  unsigned value = 0;  // saturates above kMax, so no number of digits can overflow it
  while (i < text.size() && is_digit(text[i])) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    if (value > kMax) value = kMax + 1;
    ++i;
  }
  const bool any_digit = i > first_digit;
  while (i < text.size() && is_c_space(text[i])) ++i;
  if (!any_digit || i != text.size()) return kMin;
  if (value < kMin) return kMin;
  if (value > kMax) return kMax;
  return static_cast<std::int16_t>(value);
}

}  // namespace dn
