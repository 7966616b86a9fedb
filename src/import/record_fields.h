// The fields of one DATANORM record by number, and the small text helpers every import
// uses on them.
//
// Threads: plain values; the line must outlive the fields taken from it.
#pragma once

#include <cstddef>
#include <string_view>

#include "import/fields.h"

namespace dn {

// The first N fields of a line, numbered from 1 as the record layouts count them (field 1
// is the record type). Fields beyond the line are absent. Split once, with no allocation.
template <int N>
class RecordFields {
 public:
  explicit RecordFields(std::string_view line) {
    FieldCursor cursor(line);
    for (int i = 1; i <= N; ++i) fields_[i] = cursor.next();
  }
  // 1 <= i <= N.
  const Field& operator[](int i) const { return fields_[i]; }

 private:
  Field fields_[N + 1];
};

// The first character of a field (a processing code, a line kind); '\0' when absent.
inline char first_char(const Field& field) {
  return field ? (*field)[0] : '\0';
}

// At most n characters of s.
inline std::string_view first_chars(std::string_view s, std::size_t n) {
  return s.substr(0, n);
}

}  // namespace dn
