/*
 * Reads and writes the DATANORM.INI settings through the profile functions and checks each value
 * on load. Out-of-range coordinates become 0, and sizes outside their range fall back to defaults.
 * A currency outside 0-3 becomes 0, and EURO is 1 or 0. Decimal settings (CU, AUFSCHLAG) are read
 * as text cut to kDecimalTextLimit and parsed here. Stores of several keys write one key at a time
 * and stop at the first failure, so keys written before it stay written.
 */
#include "shell/config.h"

#include <cerrno>
#include <cmath>
#include <filesystem>

#include "platform/number_text.h"
#include "platform/profile.h"

namespace dn {

namespace {

constexpr std::string_view kWindows = "WINDOWS";
constexpr std::string_view kParam = "PARAM";

std::int32_t coordinate(std::int32_t value) {
  // A value beyond ±kMaxCoordinate becomes 0; it is not clamped to the bound.
  return value < -kMaxCoordinate || value > kMaxCoordinate ? 0 : value;
}

std::int32_t size_or(std::int32_t value, std::int32_t fallback) {
  // A size below kMinWindowSize or above kMaxCoordinate takes the fallback, not the nearest bound.
  return value < kMinWindowSize || value > kMaxCoordinate ? fallback : value;
}

bool parse_copper(std::string_view text, std::int32_t* out) {
  double value = 0;
  // Rejects text that is not a decimal, a negative value, or a value whose hundredths would not
  // fit in int32 (2147483648 is 2^31).
  if (!read_decimal(text, &value) || value < 0 || value * 100.0 >= 2147483648.0) return false;
  *out = copper_price_from_units(value);
  return true;
}

}  // namespace

Status find_data_dir(std::string* data_dir) {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec) return Status::error(ErrorKind::io, ".", ec.value(), "working directory");
  std::string dir = cwd.string();
  // The trailing '/' lets file names such as DATANORM.INI be appended directly.
  if (dir.empty() || dir.back() != '/') dir += '/';
  *data_dir = std::move(dir);
  return {};
}

std::string ini_path(const std::string& data_dir) {
  return data_dir + "DATANORM.INI";
}

std::int32_t copper_price_from_units(double units) {
  double hundredths = units * 100.0;
  // Two decimals are meant exactly; undo the binary error of the product before
  // truncating, or "0.29" would lose a hundredth.
  const double nearest = std::nearbyint(hundredths);
  // The tolerance grows with the size of the value: 1e-9 absolute plus 1e-12 relative. Example:
  // 0.29 * 100 is 28.999999999999996 in double, which lies within the tolerance of 29, so it
  // becomes 29 instead of truncating to 28.
  if (std::fabs(hundredths - nearest) <= 1e-9 + 1e-12 * std::fabs(hundredths)) {
    hundredths = nearest;
  }
  // Anything below one hundredth, zero and negatives included, gives 1.
  if (!(hundredths >= 1.0)) return 1;  // also NaN
  if (hundredths >= 2147483647.0) return 2147483647;
  return static_cast<std::int32_t>(std::trunc(hundredths));
}

std::int32_t copper_price_from_text(std::string_view text, std::string_view default_text) {
  std::int32_t price = 0;
  if (parse_copper(text, &price)) return price;
  if (parse_copper(default_text, &price)) return price;
  // When neither the stored text nor the default parses, 15000 hundredths are used.
  return 15000;
}

std::string copper_price_text(std::int32_t copper_price) {
  std::int64_t value = copper_price;
  bool negative = value < 0;
  if (negative) value = -value;
  // Example: 12345 gives "123.45". 5 gives "0.05", which is padded on the left to six characters
  // as "  0.05".
  std::string fraction = std::to_string(value % 100);
  if (fraction.size() < 2) fraction.insert(0, 1, '0');
  std::string text = (negative ? "-" : "") + std::to_string(value / 100) + "." + fraction;
  if (text.size() < 6) text.insert(0, 6 - text.size(), ' ');
  return text;
}

float markup_factor_from_text(std::string_view text) {
  double percent = 0;
  // Example: AUFSCHLAG "15" gives a factor of 1.15. Text that does not parse, -100 or less, or
  // more than 10000 gives 1.0, which means no markup.
  if (!read_decimal(text, &percent) || percent <= -100.0 || percent > 10000.0) return 1.0f;
  return static_cast<float>(1.0 + percent / 100.0);
}

Config::Config(Env& env, std::string ini_path) : env_(env), path_(std::move(ini_path)) {}

std::int32_t Config::read_int(std::string_view section, std::string_view key,
                              std::int32_t default_value) const {
  return profile_get_int(env_, path_, section, key, default_value);
}

std::string Config::read_decimal_text(std::string_view key, std::string_view default_text) const {
  std::string text = profile_get_string(env_, path_, kParam, key, default_text);
  // The text is cut before parsing, so an overlong value is parsed from its first
  // kDecimalTextLimit characters only.
  if (text.size() > kDecimalTextLimit) text.resize(kDecimalTextLimit);
  return text;
}

Status Config::write_int(std::string_view section, std::string_view key, std::int32_t value) const {
  return profile_write_string(env_, path_, section, key, std::to_string(value));
}

WindowRect Config::load_main_window() const {
  WindowRect r;
  r.x = coordinate(read_int(kWindows, "MAINX", 0));
  r.y = coordinate(read_int(kWindows, "MAINY", 0));
  r.width = size_or(read_int(kWindows, "MAINDX", kMainWidthDefault), kMainWidthDefault);
  r.height = size_or(read_int(kWindows, "MAINDY", kMainHeightDefault), kMainHeightDefault);
  return r;
}

Status Config::store_main_window(const WindowRect& frame) const {
  Status s = write_int(kWindows, "MAINX", frame.x);
  if (s.ok()) s = write_int(kWindows, "MAINY", frame.y);
  if (s.ok()) s = write_int(kWindows, "MAINDX", frame.width);
  if (s.ok()) s = write_int(kWindows, "MAINDY", frame.height);
  return s;
}

DialogPosition Config::load_query_position() const {
  return {coordinate(read_int(kWindows, "QUERYX", 0)), coordinate(read_int(kWindows, "QUERYY", 0))};
}

Status Config::store_query_position(const DialogPosition& at) const {
  Status s = write_int(kWindows, "QUERYX", at.x);
  if (s.ok()) s = write_int(kWindows, "QUERYY", at.y);
  return s;
}

DialogPosition Config::load_search_position() const {
  return {coordinate(read_int(kWindows, "SEARCHX", 0)),
          coordinate(read_int(kWindows, "SEARCHY", 0))};
}

Status Config::store_search_position(const DialogPosition& at) const {
  Status s = write_int(kWindows, "SEARCHX", at.x);
  if (s.ok()) s = write_int(kWindows, "SEARCHY", at.y);
  return s;
}

std::int16_t Config::load_data_currency() const {
  std::int32_t value = read_int(kParam, "WAEHRUNG", 0);
  return value >= 0 && value <= 3 ? static_cast<std::int16_t>(value) : 0;
}

Status Config::store_data_currency(std::int16_t data_currency) const {
  return write_int(kParam, "WAEHRUNG", data_currency);
}

std::int32_t Config::load_show_in_euro() const {
  return read_int(kParam, "EURO", 0) == 1 ? 1 : 0;
}

Status Config::store_show_in_euro(std::int32_t show_in_euro) const {
  return write_int(kParam, "EURO", show_in_euro);
}

std::int32_t Config::load_copper_price(std::string_view default_text) const {
  return copper_price_from_text(read_decimal_text("CU", default_text), default_text);
}

Status Config::store_copper_price(std::int32_t copper_price) const {
  return profile_write_string(env_, path_, kParam, "CU", copper_price_text(copper_price));
}

float Config::load_markup_factor() const {
  return markup_factor_from_text(read_decimal_text("AUFSCHLAG", "0"));
}

Status Config::store_interactive_end(const WindowRect& frame, std::int16_t data_currency,
                                     std::int32_t show_in_euro) const {
  Status s = store_main_window(frame);
  if (s.ok()) s = store_data_currency(data_currency);
  if (s.ok()) s = store_show_in_euro(show_in_euro);
  return s;
}

Status Config::store_unattended_end(std::int16_t currency_at_start,
                                    std::int16_t currency_now) const {
  // An unchanged currency writes nothing, so an unattended run that kept the currency leaves the
  // file untouched.
  if (currency_now == currency_at_start) return {};
  return store_data_currency(currency_now);
}

}  // namespace dn
