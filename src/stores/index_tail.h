// The bytes an index file holds behind its valid entries. No reader uses them, but the files
// are byte-exact and other tools copy them whole, so they stay what the store's own writes
// leave there: an index rewritten in place is never made shorter, a removal leaves the
// former last entry in the slot behind the new last one, and an insert overwrites that slot
// again. IndexTail keeps those bytes while the index is changed in memory, so that one write
// at the end gives the file that writing after every change (or at every write-back) gives.
//
// Cost: covering and uncovering a few entries is O(1) amortised; the bytes are copied only
// by for_each_piece.
//
// Threads: not shared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dn {

class IndexTail {
 public:
  explicit IndexTail(std::size_t entry_size) : entry_size_(entry_size) {}

  // Starts from the bytes a file holds behind its valid entries.
  void reset(std::string_view bytes);

  // `entries` more slots are valid: the bytes of that many entries at the front are
  // overwritten (all bytes, when fewer are left).
  void cover(std::size_t entries);

  // Entries that now lie directly behind the valid ones, given from the farthest to the
  // nearest (that is, in descending index order); a whole number of entries.
  void uncover(std::string_view descending);

  std::size_t size() const { return near_.size() + far_.size() - far_from_; }

  // Calls f(data, n) for the bytes in file order.
  template <class F>
  void for_each_piece(F f) const {
    for (std::size_t end = near_.size(); end > 0; end -= entry_size_)
      f(near_.data() + end - entry_size_, entry_size_);
    if (far_from_ < far_.size()) f(far_.data() + far_from_, far_.size() - far_from_);
  }

 private:
  std::size_t entry_size_;
  // Uncovered entries, the nearest last, so that covering and uncovering work at the end.
  std::string near_;
  // Behind them: bytes the file held, from far_from_ on.
  std::string far_;
  std::size_t far_from_ = 0;
};

}  // namespace dn
