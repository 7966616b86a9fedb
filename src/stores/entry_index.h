// The in-memory copy of a store index: fixed-size entries in index order, addressed by
// position. Entries live in chunks of a few hundred, and a Fenwick tree over the chunk sizes
// turns a position into (chunk, slot) in O(log n), so that an insert or remove at any place
// moves at most one chunk (a few kB) instead of the whole index. A cursor makes reads in
// ascending position order O(1).
//
// Threads: not shared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dn {

class EntryIndex {
 public:
  // Entries of entry_size bytes; their first key_width bytes are the key, ordered as
  // whole_field_keys says (key_order.h), for the chunk prefixes.
  explicit EntryIndex(std::size_t entry_size, std::size_t key_width = 0,
                      bool whole_field_keys = false);

  std::size_t entry_size() const { return entry_size_; }
  std::int32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // The entry at pos (0 <= pos < size()). The pointer stays valid until the next change.
  const char* at(std::int32_t pos) const;
  char* at_mut(std::int32_t pos) { return const_cast<char*>(at(pos)); }

  void insert(std::int32_t pos, const char* entry);  // 0 <= pos <= size()
  // insert(chunk_start(chunk) + slot, entry) for a place a search has found, without
  // looking the position up again (0 <= slot <= chunk_entries(chunk)).
  void insert_at(std::size_t chunk, std::int32_t slot, const char* entry);
  void erase(std::int32_t pos);  // 0 <= pos < size()
  void clear();
  // Replaces the content with `count` entries stored back to back.
  void assign(const char* entries, std::size_t count);

  // Appends the entries to-1, to-2, ... down to `from` (0 <= from <= to <= size()) to *out, the
  // highest position first, each entry's bytes as they are.
  void append_descending(std::int32_t from, std::int32_t to, std::string* out) const;

  // Calls f(data, count) for each run of consecutive entries, in position order.
  template <class F>
  void for_each_run(F f) const {
    for (const Chunk& c : chunks_)
      if (!c.empty()) f(c.data(), c.size() / entry_size_);
  }

  // Position of the first entry of chunk c, and the chunk sizes: for searches that first
  // pick a chunk by its first key.
  std::size_t chunk_count() const { return chunks_.size(); }
  // The first entry of chunk c, from a copy kept side by side for all chunks, so that a
  // search over the chunks stays in a few cache lines.
  const char* chunk_first(std::size_t c) const { return heads_.data() + c * entry_size_; }
  // key_prefix of chunk_first(c), for searches that compare numbers before keys.
  std::uint64_t chunk_prefix(std::size_t c) const { return prefixes_[c]; }
  const char* chunk_data(std::size_t c) const { return chunks_[c].data(); }
  std::int32_t chunk_start(std::size_t c) const;
  std::int32_t chunk_entries(std::size_t c) const { return chunk_len(c); }

 private:
  using Chunk = std::vector<char>;
  static constexpr std::int32_t kChunkEntries = 256;

  std::int32_t chunk_len(std::size_t c) const {
    return static_cast<std::int32_t>(chunks_[c].size() / entry_size_);
  }
  void locate(std::int32_t pos, std::size_t* chunk, std::int32_t* start) const;
  void rebuild_tree();
  void set_head(std::size_t c);
  void append_tree_node();
  void tree_add(std::size_t c, std::int32_t delta);

  std::size_t entry_size_;
  std::size_t key_width_;
  bool whole_field_keys_;
  std::int32_t count_ = 0;
  std::vector<Chunk> chunks_;
  std::vector<char> heads_;              // the first entry of every chunk, back to back
  std::vector<std::uint64_t> prefixes_;  // key_prefix of every chunk's first entry
  std::vector<std::int32_t> tree_;       // Fenwick tree over chunk lengths, 1-based
  std::size_t tree_top_ = 1;             // highest power of two <= chunks_.size()
  // Cursor of the last lookup, for walks in position order.
  mutable std::size_t cursor_chunk_ = 0;
  mutable std::int32_t cursor_start_ = 0;
  mutable bool cursor_valid_ = false;
};

}  // namespace dn
