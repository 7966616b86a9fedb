/*
 * Reads the header record by fixed 1-based positions through positions(), which clips each range
 * at the line's end. Currency codes map to numbers by a case-insensitive match against a
 * three-entry table.
 */
#include "import/header_record.h"

#include "import/fields.h"

namespace dn {

namespace {

// Characters first..last (1-based, inclusive) of the line, as far as the line reaches.
std::string_view positions(std::string_view line, std::size_t first, std::size_t last) {
  // A line of 100 characters asked for 89..123 gives 89..100, since substr stops at the end.
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

HeaderInfo parse_header(std::string_view line) {
  HeaderInfo h;
  h.text1 = positions(line, 9, 48);
  h.text2 = positions(line, 49, 88);
  h.text3 = positions(line, 89, 123);
  if (line.size() >= 125) h.version = parse_int32(positions(line, 124, 125));
  h.currency = positions(line, 126, 128);
  // A 129-character line with "04" at 125-126 usually reads some other number at 124-125, so it
  // switches to version 4 and moves the currency to 127-129.
  if (h.version != 4 && line.size() == kShiftedHeaderLength && positions(line, 125, 126) == "04") {
    h.version = 4;
    h.currency = positions(line, 127, 129);
    h.shifted = true;
  }
  return h;
}

std::int16_t currency_from_code(std::string_view code) {
  if (code.size() != 3) return 0;
  static constexpr std::string_view kCodes[] = {"DEM", "ATS", "EUR"};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string_view k = kCodes[i];
    if (upper(code[0]) == k[0] && upper(code[1]) == k[1] && upper(code[2]) == k[2]) {
      // The table index plus one: "ats" matches index 1 and gives 2.
      return static_cast<std::int16_t>(i + 1);
    }
  }
  return 0;
}

}  // namespace dn
