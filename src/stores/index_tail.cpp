/*
 * Holds the tail as uncovered entries stacked nearest last, then the file's own bytes from an
 * offset.
 */
#include "stores/index_tail.h"

#include <algorithm>

namespace dn {

void IndexTail::reset(std::string_view bytes) {
  near_.clear();
  far_.assign(bytes);
  far_from_ = 0;
}

void IndexTail::cover(std::size_t entries) {
  // Covering consumes the nearest bytes first, those uncovered in memory, then the file's.
  const std::size_t from_near = std::min(entries, near_.size() / entry_size_);
  near_.resize(near_.size() - from_near * entry_size_);
  far_from_ = std::min(far_.size(), far_from_ + (entries - from_near) * entry_size_);
  if (far_from_ == far_.size()) {
    far_.clear();
    far_from_ = 0;
  }
}

void IndexTail::uncover(std::string_view descending) {
  near_.append(descending);
}

}  // namespace dn
