#include "stores/entry_index.h"

#include <cstring>

#include "stores/key_order.h"

namespace dn {

EntryIndex::EntryIndex(std::size_t entry_size, std::size_t key_width, bool whole_field_keys)
    : entry_size_(entry_size), key_width_(key_width), whole_field_keys_(whole_field_keys) {
  clear();
}

void EntryIndex::set_head(std::size_t c) {
  if (!chunks_[c].empty()) {
    std::memcpy(heads_.data() + c * entry_size_, chunks_[c].data(), entry_size_);
    prefixes_[c] = key_prefix(chunks_[c].data(), key_width_, whole_field_keys_);
  }
}

void EntryIndex::clear() {
  chunks_.assign(1, Chunk{});
  heads_.assign(entry_size_, '\0');
  prefixes_.assign(1, 0);
  count_ = 0;
  rebuild_tree();
}

void EntryIndex::assign(const char* entries, std::size_t count) {
  chunks_.clear();
  // Loaded chunks are filled to three quarters so that the first inserts do not split.
  const std::size_t per_chunk = kChunkEntries * 3 / 4;
  for (std::size_t i = 0; i < count; i += per_chunk) {
    std::size_t n = count - i < per_chunk ? count - i : per_chunk;
    Chunk c;
    c.reserve(kChunkEntries * entry_size_);
    c.assign(entries + i * entry_size_, entries + (i + n) * entry_size_);
    chunks_.push_back(std::move(c));
  }
  if (chunks_.empty()) chunks_.emplace_back();
  heads_.assign(chunks_.size() * entry_size_, '\0');
  prefixes_.assign(chunks_.size(), 0);
  for (std::size_t c = 0; c < chunks_.size(); ++c) set_head(c);
  count_ = static_cast<std::int32_t>(count);
  rebuild_tree();
}

void EntryIndex::rebuild_tree() {
  const std::size_t n = chunks_.size();
  tree_.assign(n + 1, 0);
  for (std::size_t i = 1; i <= n; ++i) {
    tree_[i] += chunk_len(i - 1);
    std::size_t parent = i + (i & (~i + 1));
    if (parent <= n) tree_[parent] += tree_[i];
  }
  tree_top_ = 1;
  while (tree_top_ * 2 <= n) tree_top_ *= 2;
  cursor_valid_ = false;
}

void EntryIndex::append_tree_node() {
  // The node of a new, empty last chunk covers the chunks (i - lowbit(i), i - 1]: its sum
  // is the difference of two prefix sums.
  const std::size_t i = chunks_.size();
  const std::size_t low = i & (~i + 1);
  tree_.push_back(chunk_start(i - 1) - chunk_start(i - low));
  while (tree_top_ * 2 <= i) tree_top_ *= 2;
  cursor_valid_ = false;
}

void EntryIndex::tree_add(std::size_t c, std::int32_t delta) {
  for (std::size_t i = c + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

std::int32_t EntryIndex::chunk_start(std::size_t c) const {
  std::int32_t sum = 0;
  for (std::size_t i = c; i > 0; i -= i & (~i + 1)) sum += tree_[i];
  return sum;
}

void EntryIndex::locate(std::int32_t pos, std::size_t* chunk, std::int32_t* start) const {
  if (cursor_valid_) {
    // Same chunk as last time, or the next one: the common case of a walk.
    if (pos >= cursor_start_ && pos < cursor_start_ + chunk_len(cursor_chunk_)) {
      *chunk = cursor_chunk_;
      *start = cursor_start_;
      return;
    }
    std::int32_t next_start = cursor_start_ + chunk_len(cursor_chunk_);
    if (pos >= next_start && cursor_chunk_ + 1 < chunks_.size() &&
        pos < next_start + chunk_len(cursor_chunk_ + 1)) {
      cursor_chunk_ += 1;
      cursor_start_ = next_start;
      *chunk = cursor_chunk_;
      *start = cursor_start_;
      return;
    }
  }
  // Fenwick descent: the largest prefix of chunks whose total length is <= pos.
  std::size_t idx = 0;
  std::int32_t remaining = pos;
  for (std::size_t step = tree_top_; step > 0; step /= 2) {
    std::size_t next = idx + step;
    if (next < tree_.size() && tree_[next] <= remaining) {
      idx = next;
      remaining -= tree_[next];
    }
  }
  // Chunk idx holds pos (empty chunks are skipped by the <= test only when they precede a
  // non-empty one; step over any that remain).
  while (idx < chunks_.size() && chunk_len(idx) == 0) ++idx;
  cursor_chunk_ = idx;
  cursor_start_ = pos - remaining;
  cursor_valid_ = true;
  *chunk = idx;
  *start = cursor_start_;
}

const char* EntryIndex::at(std::int32_t pos) const {
  // The last entry: asked for by every insert of keys that arrive in order.
  if (pos == count_ - 1) {
    const Chunk& last = chunks_.back();
    return last.data() + last.size() - entry_size_;
  }
  std::size_t c;
  std::int32_t start;
  locate(pos, &c, &start);
  return chunks_[c].data() + static_cast<std::size_t>(pos - start) * entry_size_;
}

void EntryIndex::insert(std::int32_t pos, const char* entry) {
  std::size_t c;
  std::int32_t start;
  if (pos == count_) {
    // Appending: into the last chunk, or a new one when it is full (keeps sorted loads
    // dense instead of leaving half-empty chunks behind).
    c = chunks_.size() - 1;
    if (chunk_len(c) >= kChunkEntries) {
      chunks_.emplace_back();
      chunks_.back().reserve(kChunkEntries * entry_size_);
      heads_.resize(heads_.size() + entry_size_);
      prefixes_.push_back(0);
      ++c;
      append_tree_node();
    }
    start = count_ - chunk_len(c);
  } else {
    locate(pos, &c, &start);
  }
  insert_at(c, pos - start, entry);
}

void EntryIndex::insert_at(std::size_t c, std::int32_t slot, const char* entry) {
  Chunk& chunk = chunks_[c];
  const std::size_t at_byte = static_cast<std::size_t>(slot) * entry_size_;
  chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(at_byte), entry, entry + entry_size_);
  ++count_;
  if (at_byte == 0) set_head(c);
  if (chunk_len(c) > kChunkEntries) {
    // Split the full chunk in two halves.
    const std::size_t half = static_cast<std::size_t>(chunk_len(c) / 2) * entry_size_;
    Chunk upper;
    upper.reserve(kChunkEntries * entry_size_);
    upper.assign(chunk.begin() + static_cast<std::ptrdiff_t>(half), chunk.end());
    chunk.resize(half);
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(upper));
    heads_.insert(heads_.begin() + static_cast<std::ptrdiff_t>((c + 1) * entry_size_), entry_size_,
                  '\0');
    prefixes_.insert(prefixes_.begin() + static_cast<std::ptrdiff_t>(c) + 1, 0);
    set_head(c + 1);
    rebuild_tree();
  } else {
    tree_add(c, 1);
    cursor_valid_ = false;
  }
}

void EntryIndex::erase(std::int32_t pos) {
  std::size_t c;
  std::int32_t start;
  locate(pos, &c, &start);
  Chunk& chunk = chunks_[c];
  const std::size_t at_byte = static_cast<std::size_t>(pos - start) * entry_size_;
  chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(at_byte),
              chunk.begin() + static_cast<std::ptrdiff_t>(at_byte + entry_size_));
  --count_;
  if (chunk.empty() && chunks_.size() > 1) {
    chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(c));
    heads_.erase(heads_.begin() + static_cast<std::ptrdiff_t>(c * entry_size_),
                 heads_.begin() + static_cast<std::ptrdiff_t>((c + 1) * entry_size_));
    prefixes_.erase(prefixes_.begin() + static_cast<std::ptrdiff_t>(c));
    rebuild_tree();
  } else {
    if (at_byte == 0) set_head(c);
    tree_add(c, -1);
    cursor_valid_ = false;
  }
}

void EntryIndex::append_descending(std::int32_t from, std::int32_t to, std::string* out) const {
  if (from >= to) return;
  out->reserve(out->size() + static_cast<std::size_t>(to - from) * entry_size_);
  std::size_t c;
  std::int32_t start;
  locate(to - 1, &c, &start);
  std::int32_t end = to;  // one past the next entry to append
  for (;;) {
    const char* data = chunks_[c].data();
    const std::int32_t low = from > start ? from : start;
    for (std::int32_t p = end - 1; p >= low; --p)
      out->append(data + static_cast<std::size_t>(p - start) * entry_size_, entry_size_);
    if (low == from) return;
    end = start;
    // The chunk before it (empty chunks hold nothing to append).
    do {
      --c;
    } while (chunks_[c].empty());
    start -= chunk_len(c);
  }
}

}  // namespace dn
