#include "stores/key_order.h"

namespace dn {

int compare_keys(const char* a, const char* b, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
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

int compare_group_keys(const char* a, const char* b) {
  for (std::size_t i = 0; i < 14; ++i) {
    unsigned char ca = fold_ascii(static_cast<unsigned char>(a[i]));
    unsigned char cb = fold_ascii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

}  // namespace dn
