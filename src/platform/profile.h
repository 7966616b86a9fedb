// Profile files ("INI" files) with the conventions of the Windows profile functions, the
// format of DATANORM.INI:
//
//   [SECTION]          a section starts at a line whose first non-blank character is '['
//   KEY=value          a key line within the section; blanks around key and value ignored
//
// - Section and key names compare without regard to ASCII case; the first matching section
//   and, within it, the first matching key count.
// - A value enclosed in a matching pair of double or single quotes is read without them.
// - Lines that are neither (comments starting with ';', blank lines, text without '=', a
//   '[' line without ']') are skipped when reading and kept when writing.
// - Lines end with LF or CR LF. Lines this module adds take the line end of the file's
//   first line, CR LF for a new file or one without any line end (as Windows writes).
//
// Reading never fails: a missing or unreadable file, section or key gives the caller's
// default. Writing changes only what it must and keeps every other byte of the file; it
// writes a complete new file next to the old one and renames it over the old one, so a
// crash leaves either the old or the new file, never a mix.
//
// Threads: the functions hold no state; two writers of one file must not run at once (the
// instance lock sees to that for DATANORM.INI).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/status.h"

namespace dn {

// The value of `key` in `section`, or `default_value` when the file, the section or the key
// is missing or the file cannot be read. A key that is present with an empty value gives
// the empty text, not the default.
std::string profile_get_string(Env& env, const std::string& path, std::string_view section,
                               std::string_view key, std::string_view default_value);

// The value of `key` read as a decimal integer, as GetPrivateProfileIntA reads it:
// `default_value` when the key is missing or its value is empty; otherwise leading digits
// with an optional sign, 0 when the value does not start with a number ("abc"), clamped to
// the 32-bit range when it is too large (read_leading_int in platform/number_text.h).
std::int32_t profile_get_int(Env& env, const std::string& path, std::string_view section,
                             std::string_view key, std::int32_t default_value);

// Sets `key` in `section` to `value`, creating the file, the section (appended at the end,
// after an empty line) or the key (after the section's last non-empty line) as needed.
// An existing key line keeps everything up to and including its '=' and its line end; only
// the value between them changes. All other lines stay byte for byte.
//
// Fails with bad_input (and changes nothing) when section or key is empty, when the
// section holds ']', the key '=', or any of the three a line end; with the Env's status
// when the old file cannot be read (other than missing) or the new one cannot be written,
// synced or renamed. After a failure the old file is unchanged and the temporary file
// (path + ".tmp") is removed as far as possible.
Status profile_write_string(Env& env, const std::string& path, std::string_view section,
                            std::string_view key, std::string_view value);

}  // namespace dn
