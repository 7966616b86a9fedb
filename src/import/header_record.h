// The header record ("V") of a DATANORM file, read by character position rather than by
// fields. Positions are 1-based in the converted line (line end removed):
//
//   1        "V"
//   2-8      not read
//   9-48     information text 1 (40)
//   49-88    information text 2 (40)
//   89-123   information text 3 (35)
//   124-125  version, read as an integer (DATANORM 4.0 writes "04")
//   126-128  currency code: "DEM", "ATS" or "EUR"
//
// Positions beyond the end of the line count as empty: a short line gives shorter or empty
// texts, and a line that ends before position 125 has no version.
//
// Some generators write a header of 129 characters with the version and the currency one
// place later. Such a line is taken as that layout only when the usual positions do not hold
// version 4 and positions 125-126 hold exactly "04"; the texts stay where they are.
//
// Threads: pure functions.
#pragma once

#include <cstdint>
#include <string_view>

namespace dn {

inline constexpr std::size_t kShiftedHeaderLength = 129;

struct HeaderInfo {
  // Views into the line given to parse_header; trailing blanks kept.
  std::string_view text1;
  std::string_view text2;
  std::string_view text3;
  int version = 0;            // 0 when the line carries none or no digits
  std::string_view currency;  // up to 3 characters
  bool shifted = false;       // read by the 129-character layout
};

HeaderInfo parse_header(std::string_view line);

// The `data_currency` value of a currency code: "DEM" 1, "ATS" 2, "EUR" 3, compared without
// regard to case; 0 for any other code (also a shorter one).
std::int16_t currency_from_code(std::string_view code);

}  // namespace dn
