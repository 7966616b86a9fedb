// Comparing bytes (file contents, records) so that a failure shows where they differ: the
// sizes, the offset of the first difference and the bytes around it on both sides, instead
// of two walls of binary or a bare "false".
//
//   EXPECT_SAME_BYTES(dir.read("ARTIKEL.DAT"), model);
//   EXPECT_SAME_BYTES(bytes_of(record), bytes_of(expected));
//
// Threads: plain functions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dn::test {

// The bytes of a record (anything with a .bytes array, such as ArticleRecord).
template <class Record>
std::string_view bytes_of(const Record& record) {
  return std::string_view(record.bytes.data(), record.bytes.size());
}

// The predicate behind the macros: success when a and b hold the same bytes.
::testing::AssertionResult same_bytes(const char* a_expr, const char* b_expr, std::string_view a,
                                      std::string_view b);

}  // namespace dn::test

#define EXPECT_SAME_BYTES(a, b) EXPECT_PRED_FORMAT2(::dn::test::same_bytes, a, b)
#define ASSERT_SAME_BYTES(a, b) ASSERT_PRED_FORMAT2(::dn::test::same_bytes, a, b)
