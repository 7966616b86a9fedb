// Character sets. DATANORM files arrive in the DOS code page 850 ("OEM"); the stores hold
// Windows-1252 ("ANSI"); the host (screen, messages, command-line output) speaks UTF-8.
//
// Every conversion but utf8_to_ansi_exact is total: it never fails and never reads or
// writes outside the given ranges. A character the target set lacks becomes "?". Bytes 0x00-0x7F
// are the same in all three sets and pass unchanged.
//
// Threads: all functions are pure and may be called from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dn {

// Code page 850 to Windows-1252, one byte in, one byte out, so character positions stay
// where they are. The characters 850 has and 1252 lacks (box drawing, shading, the dotless
// i, the double low line) become "?".
unsigned char oem_to_ansi(unsigned char c);

// Converts n bytes from `in` into `out` with oem_to_ansi. `out` must hold n bytes; it may be
// the same buffer as `in`, but the two must not overlap otherwise.
void oem_to_ansi(const char* in, char* out, std::size_t n);

// Windows-1252 text to UTF-8. The five bytes 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) become "?".
std::string ansi_to_utf8(std::string_view ansi);

// UTF-8 text to Windows-1252. A code point 1252 cannot show becomes one "?"; so does each
// byte that does not belong to a well-formed UTF-8 sequence (overlong forms, surrogates and
// values beyond U+10FFFF count as malformed).
std::string utf8_to_ansi(std::string_view utf8);

// UTF-8 text to Windows-1252 without any substitute, for what a user types into a field
// that is stored: true and the bytes in *out when every character has a byte in 1252.
// Otherwise false, *out untouched, and *missing (when given) holds the first character
// that has none (its UTF-8 bytes; for a malformed sequence the bytes that form it).
bool utf8_to_ansi_exact(std::string_view utf8, std::string* out, std::string* missing);

}  // namespace dn
