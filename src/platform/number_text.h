// Numbers read from text the way the C library reads them, but without its traps: no
// overflow into undefined behaviour and no dependence on the process locale (the Qt
// application sets the user's locale, which would turn the decimal point into a comma).
//
// Threads: pure functions, safe anywhere.
#pragma once

#include <cstdint>
#include <string_view>

namespace dn {

// The leading decimal integer of `text` by the C library's rule (blanks, an optional sign,
// digits up to the first other character), without overflow: the magnitude saturates far
// beyond 32 bits, so callers clamp it to their field. No digit gives 0; *digits (when given)
// tells whether there was one.
std::int64_t parse_leading_integer(std::string_view text, bool* digits = nullptr);

// The leading decimal number of `text` with a comma or a point as decimal sign, by the C
// library's rule but independent of the locale: blanks, an optional sign, digits with an
// optional fraction, an optional exponent. "inf", "nan" and hexadecimal forms are no
// numbers. No number gives 0 (*found false); a value beyond the range of double gives
// +-HUGE_VAL, one too small for it 0.
double parse_leading_decimal(std::string_view text, bool* found = nullptr);

// Reads a decimal integer like atoi: leading blanks (space, tab, CR, LF, VT, FF) skipped,
// an optional sign, then decimal digits up to the first other character. Returns false when
// no digit follows (then *out is 0). A value beyond the 32-bit range is clamped to
// INT32_MIN or INT32_MAX. Hex or octal prefixes are not understood ("0x10" reads as 0).
bool read_leading_int(std::string_view text, std::int32_t* out);

// Reads a decimal number like strtod after every comma has been replaced by a point:
// leading blanks skipped, optional sign, digits with an optional point and fraction, an
// optional exponent; reading stops at the first character that does not belong. Returns
// false when no number starts there, and for infinities, NaN and values beyond the range
// of double (then *out is 0).
bool read_decimal(std::string_view text, double* out);

}  // namespace dn
