#include "platform/codepage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace dn {

namespace {

// Upper half of code page 850 (0x80-0xFF) as Windows-1252 bytes; 0x3F ("?") where 1252 has
// no such character. tests/platform/codepage_test.cpp checks every entry against iconv.
constexpr std::array<unsigned char, 128> kOemUpper = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7,  // 80
    0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,  // 88
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,  // 90
    0xFF, 0xD6, 0xDC, 0xF8, 0xA3, 0xD8, 0xD7, 0x83,  // 98
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA,  // A0
    0xBF, 0xAE, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,  // A8
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xC1, 0xC2, 0xC0,  // B0
    0xA9, 0x3F, 0x3F, 0x3F, 0x3F, 0xA2, 0xA5, 0x3F,  // B8
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xE3, 0xC3,  // C0
    0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xA4,  // C8
    0xF0, 0xD0, 0xCA, 0xCB, 0xC8, 0x3F, 0xCD, 0xCE,  // D0
    0xCF, 0x3F, 0x3F, 0x3F, 0x3F, 0xA6, 0xCC, 0x3F,  // D8
    0xD3, 0xDF, 0xD4, 0xD2, 0xF5, 0xD5, 0xB5, 0xFE,  // E0
    0xDE, 0xDA, 0xDB, 0xD9, 0xFD, 0xDD, 0xAF, 0xB4,  // E8
    0xAD, 0xB1, 0x3F, 0xBE, 0xB6, 0xA7, 0xF7, 0xB8,  // F0
    0xB0, 0xA8, 0xB7, 0xB9, 0xB3, 0xB2, 0x3F, 0xA0,  // F8
};

// The full byte-to-byte table, so the per-line conversion is a plain lookup.
constexpr std::array<unsigned char, 256> make_oem_table() {
  std::array<unsigned char, 256> t{};
  for (int i = 0; i < 128; ++i) t[i] = static_cast<unsigned char>(i);
  for (int i = 0; i < 128; ++i) t[128 + i] = kOemUpper[i];
  return t;
}
constexpr std::array<unsigned char, 256> kOemToAnsi = make_oem_table();

// Windows-1252 0x80-0x9F as Unicode code points; 0 marks the five undefined bytes. The
// bytes 0xA0-0xFF equal their code points.
constexpr std::array<char32_t, 32> kAnsiC1 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {  // 1252 has nothing beyond the Basic Multilingual Plane
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The Windows-1252 byte of a code point; false when the code page has none.
bool ansi_from_code_point(char32_t cp, char* out) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
    *out = static_cast<char>(cp);
    return true;
  }
  for (std::size_t i = 0; i < kAnsiC1.size(); ++i) {
    if (kAnsiC1[i] != 0 && kAnsiC1[i] == cp) {
      *out = static_cast<char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// One character of UTF-8 text from byte i: its length in bytes (at least 1) and, for a
// well-formed sequence, its code point (true). A malformed sequence is its valid start: the
// bytes up to the one that broke it. Well-formed as the Unicode standard lists them: the
// allowed range of the second byte depends on the first, which rules out overlong forms,
// surrogates and values beyond U+10FFFF.
bool next_code_point(std::string_view utf8, std::size_t i, char32_t* cp_out, std::size_t* length) {
  const auto b0 = static_cast<unsigned char>(utf8[i]);
  *length = 1;
  if (b0 < 0x80) {
    *cp_out = b0;
    return true;
  }
  std::size_t len = 0;
  char32_t cp = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return false;
  }
  std::size_t j = 1;
  for (; j < len; ++j) {
    if (i + j >= utf8.size()) break;
    auto c = static_cast<unsigned char>(utf8[i + j]);
    unsigned char min = j == 1 ? lo : 0x80;
    unsigned char max = j == 1 ? hi : 0xBF;
    if (c < min || c > max) break;
    cp = (cp << 6) | (c & 0x3F);
  }
  *length = j;
  if (j < len) return false;
  *cp_out = cp;
  return true;
}

}  // namespace

unsigned char oem_to_ansi(unsigned char c) {
  return kOemToAnsi[c];
}

void oem_to_ansi(const char* in, char* out, std::size_t n) {
  const auto* src = reinterpret_cast<const unsigned char*>(in);
  auto* dst = reinterpret_cast<unsigned char*>(out);
  std::size_t i = 0;
  // Most of a DATANORM line is ASCII, which passes unchanged: eight bytes at a time while
  // none of them has its high bit set.
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, src + i, 8);
    if ((word & kHighBits) == 0) {
      std::memcpy(dst + i, &word, 8);
    } else {
      for (std::size_t k = i; k < i + 8; ++k) dst[k] = kOemToAnsi[src[k]];
    }
  }
  for (; i < n; ++i) dst[i] = kOemToAnsi[src[i]];
}

std::string ansi_to_utf8(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size() + ansi.size() / 4);
  for (char ch : ansi) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c < 0xA0) {
      char32_t cp = kAnsiC1[c - 0x80];
      if (cp == 0) {
        out += '?';
      } else {
        append_utf8(out, cp);
      }
    } else {
      append_utf8(out, c);
    }
  }
  return out;
}

std::string utf8_to_ansi(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0, len = 0; i < utf8.size(); i += len) {
    char32_t cp = 0;
    char byte = '?';
    if (next_code_point(utf8, i, &cp, &len)) ansi_from_code_point(cp, &byte);
    out += byte;
  }
  return out;
}

bool utf8_to_ansi_exact(std::string_view utf8, std::string* out, std::string* missing) {
  std::string ansi;
  ansi.reserve(utf8.size());
  for (std::size_t i = 0, len = 0; i < utf8.size(); i += len) {
    char32_t cp = 0;
    char byte = 0;
    if (!next_code_point(utf8, i, &cp, &len) || !ansi_from_code_point(cp, &byte)) {
      if (missing != nullptr) *missing = std::string(utf8.substr(i, len));
      return false;
    }
    ansi += byte;
  }
  *out = std::move(ansi);
  return true;
}

}  // namespace dn
