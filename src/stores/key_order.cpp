#include "stores/key_order.h"

#include "platform/byte_words.h"

namespace dn {

int compare_keys(const char* a, const char* b, std::size_t width) {
  std::size_t i = 0;
  // Keys of a sorted index share long beginnings: equal words are passed eight bytes at a
  // time; a word that holds a NUL ends both keys there.
  for (; i + 8 <= width; i += 8) {
    const std::uint64_t wa = load_word(a + i);
    if (wa != load_word(b + i)) break;
    if (bytes_equal(wa, 0) != 0) return 0;
  }
  for (; i < width; ++i) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (ca == cb) {
      // Equal bytes are the common case in a sorted index; fold only where they differ.
      if (ca == 0) return 0;
      continue;
    }
    ca = fold_ascii(ca);
    cb = fold_ascii(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

std::uint64_t key_prefix(const char* key, std::size_t width, bool whole_field) {
  std::uint64_t prefix = 0;
  const std::size_t n = width < 8 ? width : 8;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = fold_ascii(static_cast<unsigned char>(key[i]));
    if (c == 0 && !whole_field) break;
    prefix |= static_cast<std::uint64_t>(c) << (56 - 8 * i);
  }
  return prefix;
}

int compare_group_keys(const char* a, const char* b) {
  for (std::size_t i = 0; i < 14; ++i) {
    unsigned char ca = fold_ascii(static_cast<unsigned char>(a[i]));
    unsigned char cb = fold_ascii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace dn
