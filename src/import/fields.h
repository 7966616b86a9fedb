// Fields of a DATANORM record and the numbers in them.
//
// A record is split at semicolons, with no quoting or escaping: a semicolon always
// separates. The first field is the record type itself ("A", "B", ...), so record layouts
// count it as field 1. An empty field (two semicolons in a row, or nothing left after the
// last one) is absent, and so is every field asked for after the end of the line.
//
// The number decoders are total: any text gives a value, never undefined behaviour. They
// take an absent field as well (as if it held no digits).
//
// Threads: a FieldCursor belongs to one thread; the decoders are pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/byte_words.h"

namespace dn {

using Field = std::optional<std::string_view>;

// Walks the fields of one line. It only looks at the line and changes nothing; the line
// must outlive the cursor and the fields it returns.
class FieldCursor {
 public:
  FieldCursor() = default;
  explicit FieldCursor(std::string_view line)
      : pos_(line.data()), end_(line.data() + line.size()), done_(false) {}

  // The next field: the text up to the next ';' or the end of the line, or nullopt when
  // that text is empty or the line has been used up. Inline: this runs for every field of
  // every record.
  Field next() {
    if (done_) return std::nullopt;
    const char* start = pos_;
    const char* stop = find_semicolon(start, end_);
    if (stop != end_) {
      pos_ = stop + 1;
    } else {
      pos_ = end_;
      done_ = true;
    }
    if (stop == start) return std::nullopt;
    return std::string_view(start, static_cast<std::size_t>(stop - start));
  }
  // Passes over n fields (absent ones included).
  void skip(int n) {
    for (int i = 0; i < n; ++i) next();
  }
  // True once the last field of the line has been returned.
  bool at_end() const { return done_; }

  // The first ';' in [p, end), or end; eight bytes at a time (byte_words.h).
  static const char* find_semicolon(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
      const std::uint64_t found = bytes_equal(load_word(p), ';');
      if (found != 0) return p + first_marked_byte(found);
    }
    while (p != end && *p != ';') ++p;
    return p;
  }

 private:
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  bool done_ = true;
};

// Where the first semicolons of a line stand, found once, on the thread that reads the file
// ahead, so that the importing thread need not search for them again.
struct FieldMarks {
  static constexpr int kMost = 32;
  std::uint16_t at[kMost];  // offsets of the first `count` semicolons of the line
  int count = 0;            // the number of semicolons, at most kMost
  // Marks the semicolons of a line of at most 65,535 characters.
  void find(std::string_view line) {
    count = 0;
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    for (const char* p = FieldCursor::find_semicolon(begin, end); p != end && count < kMost;
         p = FieldCursor::find_semicolon(p + 1, end)) {
      at[count++] = static_cast<std::uint16_t>(p - begin);
    }
  }
};

// Integers by the C library rule for a decimal integer: leading white space, an optional
// sign, then digits up to the first character that is not a digit. No digits give 0. A
// value beyond the target's range gives the nearest end of that range (never wraps).
std::int32_t parse_int32(Field field);
std::int16_t parse_int16(Field field);
std::uint8_t parse_uint8(Field field);

// A decimal number written with a decimal comma or point: every comma counts as a point,
// then the C library rule applies (leading white space, optional sign, digits with one
// point, optional exponent; parsing stops at the first character that does not fit). The
// parse does not depend on the locale. No digits give 0; "inf" and "nan" are no numbers
// here. Beyond the range of double: plus or minus HUGE_VAL; too small: 0.
double parse_decimal(Field field);
// parse_decimal for a 32-bit float field: values beyond its range give the largest float
// of the same sign.
float parse_float(Field field);

// The one-character price-unit code: "1" -> 10, "2" -> 100, "3" -> 1000; any other first
// character and an absent field -> 1. The result is the quantity a price refers to.
std::int16_t parse_price_unit(Field field);

}  // namespace dn
