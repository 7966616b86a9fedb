#include "stores/keyed_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "stores/index_shape.h"
#include "stores/key_order.h"
#include "stores/records.h"

namespace dn {

namespace {
constexpr std::size_t kStagingSize = 1u << 20;  // block size when writing an index
}  // namespace

KeyedStore::KeyedStore(Env& env, std::string data_dir, StoreLayout layout)
    : env_(env),
      data_dir_(std::move(data_dir)),
      layout_(layout),
      index_(layout.entry_size, layout.key_width, layout.whole_field_keys),
      tail_(layout.entry_size),
      data_(env, data_dir_ + layout.data_name) {}

int KeyedStore::compare(const char* a, const char* b) const {
  return layout_.whole_field_keys ? compare_group_keys(a, b)
                                  : compare_keys(a, b, layout_.key_width);
}

std::int64_t KeyedStore::entry_offset(std::int32_t pos) const {
  return load_i32(index_.at(pos) + layout_.entry_size - 4);
}

Status KeyedStore::create_or_open() {
  FileStamp stamp;
  Status s = env_.stat_file(index_path(), &stamp);
  if (s.kind() == ErrorKind::not_found) {
    data_.abandon();  // the files are made anew
    s = write_whole_file(env_, data_path(), std::string());
    if (!s.ok()) return s;
    s = write_whole_file(env_, index_path(), std::string(4, '\xFF'));
    if (!s.ok()) return s;
  } else if (!s.ok()) {
    return s;
  }
  return load_index();
}

Status KeyedStore::load_index() {
  // The data file may have changed with the index: look at it afresh too.
  Status flushed = data_.close();
  if (!flushed.ok()) return flushed;
  FileStamp stamp;
  Status s = env_.stat_file(index_path(), &stamp);
  if (!s.ok()) return s;
  std::string bytes;
  s = read_whole_file(env_, index_path(), &bytes);
  if (!s.ok()) return s;
  const std::size_t es = layout_.entry_size;
  const IndexShape shape = index_shape(static_cast<std::int64_t>(bytes.size()),
                                       bytes.size() >= 4 ? load_i32(bytes.data()) : -1, es);
  const std::int64_t count = shape.valid_entries();
  damage_ = {};
  switch (shape.fit) {
    case IndexShape::Fit::sound:
      break;
    case IndexShape::Fit::no_header:
      damage_ = Status::error(ErrorKind::damaged, index_path(), 0, "no header");
      break;
    case IndexShape::Fit::negative_header:
      damage_ = Status::error(ErrorKind::damaged, index_path(), 0, "negative header");
      break;
    case IndexShape::Fit::short_file:
      damage_ = Status::error(ErrorKind::damaged, index_path(), 0, "shorter than its header");
      break;
  }
  keep_hidden_ = layout_.keeps_hidden_entries && shape.hides_entries() ? damage_ : Status();
  memo_valid_ = false;
  index_.assign(bytes.data() + 4, static_cast<std::size_t>(count));
  const std::size_t valid_end = 4 + static_cast<std::size_t>(count) * es;
  tail_.reset(bytes.size() > valid_end ? std::string_view(bytes).substr(valid_end)
                                       : std::string_view());
  count_as_written();
  disk_last_ = static_cast<std::int32_t>(count - 1);
  index_stamp_ = stamp;
  loaded_ = true;
  return {};
}

Status KeyedStore::refresh() {
  if (!blocked_.ok()) return blocked_;
  if (in_memory_ && loaded_) return {};
  // Changes made in memory mode and never flushed are not part of the file: file mode
  // goes back to what the file holds.
  if (dirty_) return reload();
  FileStamp stamp;
  Status s = env_.stat_file(index_path(), &stamp);
  if (!s.ok()) return s;
  if (loaded_ && stamp == index_stamp_) return {};
  return load_index();
}

Status KeyedStore::reload() {
  loaded_ = false;
  dirty_ = false;
  return load_index();
}

KeyedStore::Place KeyedStore::lower_bound(const char* key) const {
  // A find followed by the insert of the same key (an import writing a text it looked up)
  // searches once.
  if (memo_valid_ && std::memcmp(memo_key_, key, layout_.key_width) == 0) return memo_place_;
  const Place place = search_lower_bound(key);
  std::memcpy(memo_key_, key, layout_.key_width);
  memo_place_ = place;
  memo_valid_ = true;
  return place;
}

KeyedStore::Place KeyedStore::search_lower_bound(const char* key) const {
  const std::int32_t n = index_.size();
  const std::size_t last_chunk = index_.chunk_count() - 1;
  // Keys that arrive in order (a sorted delivery) go behind the last entry: one comparison.
  if (n == 0 || compare(index_.at(n - 1), key) < 0)
    return {n, last_chunk, index_.chunk_entries(last_chunk)};
  // First position whose key is not below `key`: pick the chunk by its first key, then
  // search inside it.
  // The chunks' first keys are compared as numbers first; only equal numbers need the keys.
  const std::uint64_t prefix = key_prefix(key, layout_.key_width, layout_.whole_field_keys);
  std::size_t lo = 0, hi = index_.chunk_count();
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    const std::uint64_t head = index_.chunk_prefix(mid);
    const bool below = head != prefix ? head < prefix : compare(index_.chunk_first(mid), key) < 0;
    if (below)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return {0, 0, 0};
  // Inside the chunk, on its bytes: no position lookups.
  const std::size_t c = lo - 1;
  const char* base = index_.chunk_data(c);
  const std::size_t es = layout_.entry_size;
  const std::int32_t length = index_.chunk_entries(c);
  std::int32_t a = 0, b = length;
  while (a < b) {
    std::int32_t mid = a + (b - a) / 2;
    if (compare(base + static_cast<std::size_t>(mid) * es, key) < 0)
      a = mid + 1;
    else
      b = mid;
  }
  const std::int32_t position = index_.chunk_start(c) + a;
  // Behind the chunk's last entry is the start of the next chunk (only chunks at the end
  // can be empty).
  if (a == length && c < last_chunk) return {position, c + 1, 0};
  return {position, c, a};
}

const char* KeyedStore::entry_at(const Place& place) const {
  if (place.position >= index_.size()) return nullptr;
  return index_.chunk_data(place.chunk) + static_cast<std::size_t>(place.slot) * layout_.entry_size;
}

const char* KeyedStore::entry_after(const Place& place) const {
  if (place.position + 1 >= index_.size()) return nullptr;
  if (place.slot + 1 < index_.chunk_entries(place.chunk))
    return entry_at({place.position + 1, place.chunk, place.slot + 1});
  return index_.at(place.position + 1);
}

bool KeyedStore::find(const char* key, std::int32_t* position, Status* error) {
  Status s = refresh();
  if (!s.ok()) {
    if (error) *error = s;
    return false;
  }
  const std::int32_t n = index_.size();
  if (n == 0) return false;
  // A plain binary search tells whether the key is there and whether it is unique; only
  // among several equal keys does the shared probe decide which one is found.
  const Place lower = lower_bound(key);
  const char* there = entry_at(lower);
  if (there != nullptr && compare(there, key) == 0) {
    const char* next = entry_after(lower);
    if (next == nullptr || compare(next, key) != 0) {
      *position = lower.position;
      return true;
    }
    return probe_find(
        n - 1, [&](std::int32_t q) { return compare(index_.at(q), key); }, position);
  }
  return false;
}

bool KeyedStore::find_entry(const char* entry, std::int32_t* position, Status* error) {
  Status s = refresh();
  if (!s.ok()) {
    *error = s;
    return false;
  }
  for (std::int32_t p = lower_bound(entry).position;
       p < index_.size() && compare(index_.at(p), entry) == 0; ++p) {
    if (std::memcmp(index_.at(p), entry, layout_.entry_size) == 0) {
      *position = p;
      return true;
    }
  }
  return false;
}

Status KeyedStore::insert(const char* key, const void* part1, std::size_t n1, const void* part2,
                          std::size_t n2, std::int32_t* position, std::int32_t replace) {
  Status s = refresh();
  if (!s.ok()) return s;
  if (!keep_hidden_.ok()) return keep_hidden_;
  if (replace > last()) {
    return Status::error(ErrorKind::bad_input, index_path(), 0, "no entry at this position");
  }
  if (replace >= 0 && index_.size() == 1) {
    // Without the replaced entry the store is empty and starts its data file anew: the
    // removal comes first, as a step of its own.
    s = remove(replace);
    if (!s.ok()) return s;
    replace = -1;
  }
  char replaced[kMaxEntrySize];
  if (replace >= 0) std::memcpy(replaced, index_.at(replace), layout_.entry_size);
  std::int64_t offset = 0;
  if (index_.size() > 0) {
    s = data_length(&offset);
    if (!s.ok()) return s;
  } else {
    if (disk_last_ >= 0) {
      // Memory mode, and the index file still names records of the data file about to be
      // cut: it is written emptied first. (A write-back of an empty store changes none of
      // the bytes later write-backs leave.)
      settle_tail();
      s = write_index_file();
      if (!s.ok()) return s;
    }
    // An empty store starts its data file anew: nothing refers to the old bytes.
    s = data_.discard();
    if (!s.ok()) return s;
  }
  if (offset + static_cast<std::int64_t>(n1 + n2) > std::numeric_limits<std::int32_t>::max()) {
    return Status::error(ErrorKind::too_large, data_path(), 0, Operation::write,
                         "2 GB limit of the file format");
  }
  // The record first, then the entry that points to it: an interruption in between leaves
  // dead space, never an entry without its record.
  s = write_data(offset, part1, n1);
  if (s.ok() && n2 > 0) s = write_data(offset + static_cast<std::int64_t>(n1), part2, n2);
  if (!s.ok()) return s;

  const bool each = writes_each_change();
  if (each) settle_tail();
  char entry[kMaxEntrySize] = {};
  std::memcpy(entry, key, layout_.key_width);
  store_i32(entry + layout_.entry_size - 4, static_cast<std::int32_t>(offset));
  if (replace >= 0) changed_index(replace).erase(replace);
  const std::int32_t n = index_.size();
  const Place place = lower_bound(key);
  const char* there = entry_at(place);
  std::int32_t pos = place.position;
  if (there != nullptr && compare(there, key) == 0) {
    // Beside equal keys the shared rule decides beside which of them the new one goes.
    pos = probe_insert_position(n, [&](std::int32_t p) { return compare(index_.at(p), key); });
    changed_index(pos).insert(pos, entry);
  } else if (pos == n) {
    changed_index(pos).insert(pos, entry);  // appending keeps the chunks of a sorted load full
  } else {
    changed_index(pos).insert_at(place.chunk, place.slot, entry);  // no second position search
  }
  if (each) {
    // The slot behind the entries is written again; a removal in the same step had left
    // the former last entry there, which this write covers once more.
    if (replace < 0) tail_.cover(1);
    count_as_written();
  }
  if (in_memory_) {
    dirty_ = true;
  } else {
    // One index write for the removal and the insert together.
    s = write_index_file();
    if (!s.ok()) {
      changed_index(pos).erase(pos);
      if (replace >= 0) changed_index(replace).insert(replace, replaced);
      loaded_ = false;  // the next use reads the file again, the bytes behind it too
      return s;
    }
  }
  *position = pos;
  return {};
}

Status KeyedStore::remove(std::int32_t position) {
  Status s = refresh();
  if (!s.ok()) return s;
  if (!keep_hidden_.ok()) return keep_hidden_;
  if (position < 0 || position >= index_.size()) {
    return Status::error(ErrorKind::bad_input, index_path(), 0, "no entry at this position");
  }
  const bool each = writes_each_change();
  if (each) {
    settle_tail();
    // The entries behind the removed one move down a slot; the last slot keeps its entry.
    tail_.uncover(std::string_view(index_.at(index_.size() - 1), layout_.entry_size));
  }
  char saved[kMaxEntrySize];
  std::memcpy(saved, index_.at(position), layout_.entry_size);
  changed_index(position).erase(position);
  if (each) count_as_written();
  if (in_memory_) dirty_ = true;
  if (!in_memory_) {
    s = write_index_file();
    if (!s.ok()) {
      changed_index(position).insert(position, saved);
      loaded_ = false;
      return s;
    }
  }
  return {};
}

Status KeyedStore::remove_all() {
  Status s = refresh();
  if (!s.ok()) return s;
  if (writes_each_change()) {
    settle_tail();
    // Only the header changes: every entry stays where it stood.
    std::string all;
    index_.append_descending(0, index_.size(), &all);
    tail_.uncover(all);
  }
  changed_index(0).clear();
  if (writes_each_change()) count_as_written();
  keep_hidden_ = {};  // emptied on purpose: nothing is left to keep
  if (in_memory_) {
    dirty_ = true;
    return {};
  }
  s = write_index_file();
  if (!s.ok()) loaded_ = false;
  return s;
}

Status KeyedStore::make_empty() {
  if (!blocked_.ok()) return blocked_;
  data_.abandon();  // the files are made anew: nothing in flight may follow
  const std::string tmp = index_path() + ".tmp";
  Status s = write_whole_file(env_, tmp, std::string(4, '\xFF'));
  if (s.ok()) s = env_.rename_file(tmp, index_path());
  if (s.ok()) s = env_.sync_dir(data_dir_);
  if (!s.ok()) {
    (void)env_.remove_file(tmp);
    return s;
  }
  s = write_whole_file(env_, data_path(), std::string());
  if (!s.ok()) return s;
  return reload();
}

Status KeyedStore::flush_index() {
  if (!blocked_.ok()) return blocked_;
  if (!keep_hidden_.ok()) return keep_hidden_;
  Status s = data_.flush();
  if (!s.ok()) return s;
  settle_tail();
  return write_index_file();
}

void KeyedStore::mark_write_back() {
  if (in_memory_ && layout_.writes == IndexWrites::at_flush) settle_tail();
}

EntryIndex& KeyedStore::changed_index(std::int32_t position) {
  memo_valid_ = false;
  if (!writes_each_change() && position < kept_from_) {
    // The entries the last write-back wrote from here on are about to move: keep them.
    index_.append_descending(position, kept_from_, &kept_);
    kept_from_ = position;
  }
  return index_;
}

void KeyedStore::settle_tail() {
  const std::int32_t n = index_.size();
  if (n >= written_count_) {
    tail_.cover(static_cast<std::size_t>(n - written_count_));
  } else {
    // The entries the last write-back wrote from n on stay behind the new ones: first (the
    // farthest) those kept aside, then those the copy still holds in their places.
    const std::int32_t kept_low = std::max(n, kept_from_);
    tail_.uncover(std::string_view(kept_).substr(
        0, static_cast<std::size_t>(written_count_ - kept_low) * layout_.entry_size));
    if (n < kept_from_) {
      std::string in_place;
      index_.append_descending(n, kept_from_, &in_place);
      tail_.uncover(in_place);
    }
  }
  count_as_written();
}

void KeyedStore::count_as_written() {
  written_count_ = index_.size();
  kept_from_ = written_count_;
  kept_.clear();
}

Status KeyedStore::write_index_file() {
  // Data before index: the new index may name records still collected, or written and not
  // yet durable; after a power cut it must not name records that never reached the disk.
  Status s = data_.sync();
  if (!s.ok()) return s;
  const std::string path = index_path();
  const std::string tmp = path + ".tmp";
  std::unique_ptr<File> out;
  s = env_.open_file(tmp, OpenMode::create, &out);
  if (!s.ok()) return s;
  // A block at a time, no larger than the file: a small index reserves no large buffer.
  const std::size_t file_size =
      4 + static_cast<std::size_t>(index_.size()) * layout_.entry_size + tail_.size();
  std::string staging;
  staging.reserve(std::min(file_size, kStagingSize) + layout_.entry_size * 256);
  std::int64_t written = 0;
  auto put = [&](const char* p, std::size_t n) -> Status {
    staging.append(p, n);
    if (staging.size() >= kStagingSize) {
      Status ws = out->write_at(written, staging.data(), staging.size());
      written += static_cast<std::int64_t>(staging.size());
      staging.clear();
      return ws;
    }
    return {};
  };
  char header[4];
  store_i32(header, index_.size() - 1);
  s = put(header, 4);
  index_.for_each_run([&](const char* p, std::size_t count) {
    if (s.ok()) s = put(p, count * layout_.entry_size);
  });
  tail_.for_each_piece([&](const char* p, std::size_t n) {
    if (s.ok()) s = put(p, n);
  });
  if (s.ok() && !staging.empty()) s = out->write_at(written, staging.data(), staging.size());
  if (s.ok()) s = out->sync();
  out.reset();
  if (s.ok()) s = env_.rename_file(tmp, path);
  if (!s.ok()) {
    (void)env_.remove_file(tmp);
    return s;
  }
  // The file holds the copy now, whether or not the rename is durable yet.
  dirty_ = false;
  disk_last_ = index_.size() - 1;
  Status stamped = env_.stat_file(path, &index_stamp_);
  s = env_.sync_dir(data_dir_);
  return s.ok() ? stamped : s;
}

bool KeyedStore::read_entry_record(std::int32_t position, void* buf, std::size_t n, char* entry_out,
                                   Status* error) {
  // Records of these stores are at most a few hundred bytes: no allocation per read.
  char record[512];
  Status s = n <= sizeof record ? refresh()
                                : Status::error(ErrorKind::bad_input, data_path(), 0,
                                                "record longer than 512 bytes");
  if (s.ok()) {
    if (position < 0 || position > last()) return false;
    s = read_data(entry_offset(position), record, n);
    if (s.ok()) {
      std::memcpy(entry_out, entry(position), layout_.entry_size);
      std::memcpy(buf, record, n);
      return true;
    }
  }
  *error = s;
  return false;
}

}  // namespace dn
