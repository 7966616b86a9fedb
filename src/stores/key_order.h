// The order of the store indexes and the two searches every store shares: the find probe
// and the insert-position rule. Both walk the sorted entries with a halving step exactly as
// the stored files have always been built, so that among equal keys they pick the same
// position as every other program that keeps these files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dn {

// Case-insensitive byte order of the article, text and discount keys: bytes compare as
// unsigned values after A-Z have been mapped to a-z; the first difference decides; a key
// that ends first (NUL, or the end of the field) is the smaller one. Returns <0, 0, >0.
int compare_keys(const char* a, const char* b, std::size_t width);

// The group-key order: all 14 bytes compared with the same folding; a NUL byte does not end
// the key.
int compare_group_keys(const char* a, const char* b);

// The first bytes of a key (at most eight, at most `width`) as one number whose order is the
// key order wherever two such numbers differ: folded, the first byte highest, and for keys a
// NUL ends (not whole_field) nothing from the NUL on. Equal numbers decide nothing: the keys
// are then compared in full.
std::uint64_t key_prefix(const char* key, std::size_t width, bool whole_field);

// ASCII-only case folding used by the key orders.
inline unsigned char fold_ascii(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// The find probe over `last + 1` sorted entries. `cmp(p)` compares entry p with the search
// key (<0 when the entry is smaller). Returns true and the position of an equal entry.
template <class CmpAt>
bool probe_find(std::int32_t last, CmpAt cmp, std::int32_t* position) {
  if (last < 0) return false;
  if (last == 0) {
    if (cmp(0) != 0) return false;
    *position = 0;
    return true;
  }
  std::int32_t p = last / 2;
  std::int32_t s = (last / 2) / 2;
  if (s < 1) s = 1;
  for (;;) {
    if (p < 0) p = 0;
    if (p > last - 1) p = last - 1;
    int a = cmp(p);
    if (a == 0) {
      *position = p;
      return true;
    }
    int b = cmp(p + 1);
    if (b == 0) {
      *position = p + 1;
      return true;
    }
    if (a < 0 && b > 0) return false;
    if (a < 0) {
      if (p + 1 == last) return false;
      p += s;
    } else {
      if (p == 0) return false;
      p -= s;
    }
    s = s / 2;
    if (s < 1) s = 1;
  }
}

// The insert position among n sorted entries for a new key; `cmp(p)` compares entry p with
// the new key. A key equal to stored keys lands next to one of them.
template <class CmpAt>
std::int32_t probe_insert_position(std::int32_t n, CmpAt cmp) {
  if (n <= 0) return 0;
  if (n == 1) return cmp(0) <= 0 ? 1 : 0;
  std::int32_t p = n / 2;
  std::int32_t s = (n / 2) / 2;
  for (;;) {
    if (p < 0) p = 0;
    if (p > n - 2) p = n - 2;
    int a = cmp(p);  // entry p against the key
    if (a <= 0) {
      if (cmp(p + 1) >= 0) return p + 1;  // key <= entry p+1
      if (p == n - 2) return n;
      p += s;
    } else {
      if (p == 0) return 0;
      p -= s;
    }
    s = s / 2;
    if (s < 1) s = 1;
  }
}

}  // namespace dn
