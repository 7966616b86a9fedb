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
// is the record type). Fields beyond the line are absent. Split once, with no allocation;
// the semicolons may have been marked already (FieldMarks).
template <int N>
class RecordFields {
 public:
  explicit RecordFields(std::string_view line, const FieldMarks* marks = nullptr) {
    if (marks == nullptr || N > FieldMarks::kMost) {
      FieldCursor cursor(line);
      for (int i = 1; i <= N; ++i) texts_[i] = cursor.next().value_or(std::string_view());
      return;
    }
    // Field i ends at semicolon i; the field behind the last semicolon at the line's end.
    std::size_t start = 0;
    for (int i = 1; i <= N; ++i) {
      if (i - 1 < marks->count) {
        const std::size_t stop = marks->at[i - 1];
        texts_[i] = line.substr(start, stop - start);
        start = stop + 1;
      } else if (i - 1 == marks->count) {
        texts_[i] = line.substr(start);
      } else {
        texts_[i] = std::string_view();
      }
    }
  }
  // 1 <= i <= N.
  Field operator[](int i) const {
    if (texts_[i].empty()) return std::nullopt;
    return texts_[i];
  }

 private:
  std::string_view texts_[N + 1];  // empty: the field is absent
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
