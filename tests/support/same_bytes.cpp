/*
 * Formats the gtest failure for EXPECT_SAME_BYTES: it finds the first differing offset and shows
 * each side's size with hex bytes around that offset.
 */
#include "support/same_bytes.h"

#include <algorithm>
#include <cstdio>

namespace dn::test {

namespace {

// How many bytes before and after the first difference are shown.
constexpr std::size_t kContext = 8;

// Bytes from..from+n as hex pairs, the differing one in brackets.
std::string hex_around(std::string_view s, std::size_t at) {
  // Up to kContext bytes on each side: at 3 gives bytes 0..11, at 20 gives 12..28 when the string
  // is long enough.
  const std::size_t from = at > kContext ? at - kContext : 0;
  const std::size_t to = std::min(s.size(), at + kContext + 1);
  std::string out;
  char pair[8];
  for (std::size_t i = from; i < to; ++i) {
    std::snprintf(pair, sizeof pair, i == at ? "[%02X]" : " %02X ",
                  static_cast<unsigned char>(s[i]));
    out += pair;
  }
  // When one side is a prefix of the other, the difference lies past its last byte, and that side
  // is marked with "[end]".
  if (at >= s.size()) out += " [end]";
  return out;
}

}  // namespace

::testing::AssertionResult same_bytes(const char* a_expr, const char* b_expr, std::string_view a,
                                      std::string_view b) {
  if (a == b) return ::testing::AssertionSuccess();
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at < n && a[at] == b[at]) ++at;
  return ::testing::AssertionFailure()
         << a_expr << " and " << b_expr << " differ first at byte " << at << "\n  " << a_expr
         << " (" << a.size() << " bytes):" << hex_around(a, at) << "\n  " << b_expr << " ("
         << b.size() << " bytes):" << hex_around(b, at);
}

}  // namespace dn::test
