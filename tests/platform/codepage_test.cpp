#include "platform/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>

namespace dn {
namespace {

// Converts with glibc's iconv; nullopt when iconv refuses the input (no such character).
std::optional<std::string> iconv_convert(const char* from, const char* to, std::string in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(16, '\0');
  char* src = in.data();
  std::size_t src_left = in.size();
  char* dst = out.data();
  std::size_t dst_left = out.size();
  std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

TEST(Codepage, OemTableAgreesWithIconvForEveryByte) {
  ASSERT_TRUE(iconv_convert("CP850", "WINDOWS-1252", "A").has_value()) << "iconv lacks CP850";
  for (int b = 0; b < 256; ++b) {
    std::optional<std::string> want = iconv_convert("CP850", "WINDOWS-1252", std::string(1, b));
    unsigned char expected = want ? static_cast<unsigned char>((*want)[0]) : '?';
    if (b < 0x80) {
      EXPECT_EQ(expected, b) << "byte " << b;
    }
    EXPECT_EQ(oem_to_ansi(static_cast<unsigned char>(b)), expected) << "byte " << b;
  }
}

TEST(Codepage, OemLineConvertsInPlaceAndKeepsPositions) {
  // "Maß ö ½ ▒;" in code page 850: ß 0xE1, ö 0x94, ½ 0xAB, shading 0xB1.
  std::string line = "Ma\xE1 \x94 \xAB \xB1;";
  std::string copy(line.size(), '\0');
  oem_to_ansi(line.data(), copy.data(), line.size());
  oem_to_ansi(line.data(), line.data(), line.size());
  EXPECT_EQ(copy, "Ma\xDF \xF6 \xBD ?;");
  EXPECT_EQ(line, copy);
}

TEST(Codepage, AnsiToUtf8AgreesWithIconvForEveryByte) {
  for (int b = 0; b < 256; ++b) {
    std::optional<std::string> want = iconv_convert("WINDOWS-1252", "UTF-8", std::string(1, b));
    EXPECT_EQ(ansi_to_utf8(std::string(1, b)), want.value_or("?")) << "byte " << b;
  }
}

TEST(Codepage, EveryAnsiCharacterSurvivesTheRoundTrip) {
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string utf8 = ansi_to_utf8(one);
    if (utf8 == "?" && b != '?') continue;  // one of the five undefined bytes
    EXPECT_EQ(utf8_to_ansi(utf8), one) << "byte " << b;
  }
}

TEST(Codepage, Utf8ToAnsiReplacesWhatItCannotShow) {
  struct Case {
    const char* utf8;
    const char* ansi;
  } cases[] = {
      {"gro\u00DF", "gro\xDF"},      // sharp s
      {"10 \u20AC", "10 \x80"},      // euro sign
      {"a\u2192b", "a?b"},           // arrow: no such character
      {"\xF0\x9F\x98\x80", "?"},     // outside the BMP
      {"\xC2\x81", "?"},             // C1 control, undefined in 1252
      {"\xC0\xAF", "??"},            // overlong "/"
      {"\xE0\x80\x80", "???"},       // overlong NUL
      {"\xED\xA0\x80", "???"},       // surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\xE2\x82!", "?!"},           // cut sequence, decoding resumes
      {"x\xC3", "x?"},               // cut at the end of the text
      {"\x80!", "?!"},               // stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_ansi(c.utf8), c.ansi) << c.utf8;
}

TEST(Codepage, ExactConversionRefusesWhatItCannotShow) {
  struct Case {
    const char* utf8;
    const char* ansi;     // nullptr: refused
    const char* missing;  // the character named on refusal
  } cases[] = {
      {"K\u00fchl \u00c4\u00d6\u00dc \u00df", "K\xFChl \xC4\xD6\xDC \xDF", nullptr},
      {"10 \u20ac \u2013 \u0160", "10 \x80 \x96 \x8A", nullptr},  // from the 0x80-0x9F row
      {"", "", nullptr},
      {"a\u2192b\u2192", nullptr, "\u2192"},       // the first one is named
      {"\u0142\u00f3d\u017a", nullptr, "\u0142"},  // Polish l with stroke
      {"x\xF0\x9F\x98\x80", nullptr, "\xF0\x9F\x98\x80"},
      {"\xC2\x81", nullptr, "\xC2\x81"},    // defined in Unicode, undefined in 1252
      {"ab\xE2\x82", nullptr, "\xE2\x82"},  // malformed: the bytes that form it
  };
  for (const Case& c : cases) {
    std::string out = "before";
    std::string missing;
    const bool ok = utf8_to_ansi_exact(c.utf8, &out, &missing);
    EXPECT_EQ(ok, c.ansi != nullptr) << c.utf8;
    if (c.ansi != nullptr) {
      EXPECT_EQ(out, c.ansi) << c.utf8;
    } else {
      EXPECT_EQ(out, "before") << c.utf8;
      EXPECT_EQ(missing, c.missing) << c.utf8;
    }
  }
}

}  // namespace
}  // namespace dn
