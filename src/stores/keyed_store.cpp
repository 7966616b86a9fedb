#include "stores/keyed_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "stores/key_order.h"
#include "stores/records.h"

namespace dn {

namespace {
constexpr std::size_t kPendingLimit = 8u << 20;     // appended bytes kept before a write
constexpr std::size_t kStagingSize = 1u << 20;      // block size when writing an index
constexpr std::size_t kSmallDataFile = 1u << 20;    // data files kept whole while read
constexpr std::size_t kWindowSize = 256u << 10;     // read ahead of a long ascending walk
constexpr std::size_t kWindowFirst = 4u << 10;      // read ahead of a walk's first steps
constexpr std::size_t kOverwriteBlock = 64u << 10;  // unit of writing back in-place writes
constexpr std::size_t kWindowGap = 64u << 10;       // how far a read may skip and still ascend
}  // namespace

KeyedStore::KeyedStore(Env& env, std::string data_dir, StoreLayout layout)
    : env_(env),
      data_dir_(std::move(data_dir)),
      layout_(layout),
      index_(layout.entry_size, layout.key_width, layout.whole_field_keys),
      tail_(layout.entry_size) {}

KeyedStore::~KeyedStore() {
  (void)flush_pending();
}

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
    (void)wait_for_writer();  // the files are made anew: nothing in flight may follow
    data_.reset();
    pending_.clear();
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
  Status flushed = close_files();
  if (!flushed.ok()) return flushed;
  FileStamp stamp;
  Status s = env_.stat_file(index_path(), &stamp);
  if (!s.ok()) return s;
  std::string bytes;
  s = read_whole_file(env_, index_path(), &bytes);
  if (!s.ok()) return s;
  const std::size_t es = layout_.entry_size;
  std::int64_t count = 0;
  if (bytes.size() < 4) {
    damage_ = Status::error(ErrorKind::damaged, index_path(), 0, "no header");
  } else {
    const std::int32_t header = load_i32(bytes.data());
    const std::int64_t whole = static_cast<std::int64_t>((bytes.size() - 4) / es);
    if (header < -1) {
      damage_ = Status::error(ErrorKind::damaged, index_path(), 0, "negative header");
    } else if (static_cast<std::int64_t>(header) + 1 > whole) {
      damage_ = Status::error(ErrorKind::damaged, index_path(), 0, "shorter than its header");
      count = whole;
    } else {
      count = static_cast<std::int64_t>(header) + 1;
    }
  }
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

Status KeyedStore::insert(const char* key, const void* part1, std::size_t n1, const void* part2,
                          std::size_t n2, std::int32_t* position, std::int32_t replace) {
  Status s = refresh();
  if (!s.ok()) return s;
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
    s = open_data();
    if (s.ok()) s = discard_data();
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
  (void)wait_for_writer();  // the files are made anew: nothing in flight may follow
  data_.reset();
  pending_.clear();
  overwrites_.clear();
  overwrite_bytes_.clear();
  window_start_ = -1;
  last_read_end_ = -1;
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
  Status s = flush_pending();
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
  // Data before index: the new index may point at records still in the append buffer.
  Status s = flush_pending();
  if (!s.ok()) return s;
  const std::string path = index_path();
  const std::string tmp = path + ".tmp";
  std::unique_ptr<File> out;
  s = env_.open_file(tmp, OpenMode::create, &out);
  if (!s.ok()) return s;
  std::string staging;
  staging.reserve(kStagingSize + layout_.entry_size * 256);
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
  (void)env_.sync_dir(data_dir_);
  dirty_ = false;
  disk_last_ = index_.size() - 1;
  return env_.stat_file(path, &index_stamp_);
}

Status KeyedStore::open_data() {
  if (data_) return {};
  Status s = env_.open_file(data_path(), OpenMode::change, &data_);
  data_writable_ = s.ok();
  if (!s.ok() && s.kind() != ErrorKind::not_found)
    s = env_.open_file(data_path(), OpenMode::read, &data_);
  if (!s.ok()) return s;
  s = data_->size(&data_disk_end_);
  if (!s.ok()) data_.reset();
  return s;
}

Status KeyedStore::data_length(std::int64_t* out) {
  Status s = open_data();
  if (!s.ok()) return s;
  *out = data_disk_end_ + static_cast<std::int64_t>(pending_.size());
  return {};
}

Status KeyedStore::read_data_some(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) {
  Status s = open_data();
  if (!s.ok()) return s;
  if (offset < 0) return Status::error(ErrorKind::damaged, data_path(), 0, "negative offset");
  const std::int64_t end = offset + static_cast<std::int64_t>(n);
  if (!pending_.empty() && end > data_disk_end_) {
    if (offset >= data_disk_end_) {
      const std::size_t from = static_cast<std::size_t>(offset - data_disk_end_);
      const std::size_t avail = from < pending_.size() ? pending_.size() - from : 0;
      *got = std::min(avail, n);
      std::memcpy(buf, pending_.data() + from, *got);
      return {};
    }
    s = flush_pending();
    if (!s.ok()) return s;
  }
  s = read_through_window(offset, buf, n, got);
  if (s.ok()) overlay_overwrites(offset, static_cast<char*>(buf), *got);
  return s;
}

Status KeyedStore::read_through_window(std::int64_t offset, void* buf, std::size_t n,
                                       std::size_t* got) {
  const std::int64_t end = offset + static_cast<std::int64_t>(n);
  const std::int64_t window_end = window_start_ + static_cast<std::int64_t>(window_.size());
  if (window_start_ >= 0 && offset >= window_start_ && end <= window_end) {
    std::memcpy(buf, window_.data() + (offset - window_start_), n);
    *got = n;
    last_read_end_ = end;
    return {};
  }
  Status waited = wait_for_writer();
  if (!waited.ok()) return waited;
  // Small files are kept whole; walks that read ascending offsets get a window ahead,
  // starting small and doubling while the walk goes on, so that a read that only looks
  // ascending (a text's body right behind its key) costs little.
  const bool small = data_disk_end_ <= static_cast<std::int64_t>(kSmallDataFile);
  const bool ascending = last_read_end_ >= 0 && offset >= last_read_end_ &&
                         offset - last_read_end_ < static_cast<std::int64_t>(kWindowGap);
  last_read_end_ = end;
  if (!ascending) window_ahead_ = kWindowFirst;
  if ((small || ascending) && end <= data_disk_end_) {
    const std::int64_t start = small ? 0 : offset;
    const std::int64_t want =
        small ? data_disk_end_
              : std::min<std::int64_t>(data_disk_end_ - offset,
                                       static_cast<std::int64_t>(window_ahead_));
    if (!small) window_ahead_ = std::min(window_ahead_ * 2, kWindowSize);
    window_.resize(
        static_cast<std::size_t>(std::max<std::int64_t>(want, static_cast<std::int64_t>(n))));
    std::size_t have = 0;
    Status s = data_->read_at(start, window_.data(), window_.size(), &have);
    if (!s.ok()) {
      window_start_ = -1;
      return s;
    }
    window_.resize(have);
    window_start_ = start;
    const std::size_t from = static_cast<std::size_t>(offset - start);
    *got = from < have ? std::min(n, have - from) : 0;
    std::memcpy(buf, window_.data() + from, *got);
    return {};
  }
  return data_->read_at(offset, buf, n, got);
}

bool KeyedStore::read_entry_record(std::int32_t position, void* buf, std::size_t n, char* entry_out,
                                   Status* error) {
  Status s = refresh();
  if (s.ok()) {
    if (position < 0 || position > last()) return false;
    // Records of these stores are at most a few hundred bytes: no allocation per read.
    char record[512];
    if (n > sizeof record) return false;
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

Status KeyedStore::read_data(std::int64_t offset, void* buf, std::size_t n) {
  std::size_t got = 0;
  Status s = read_data_some(offset, buf, n, &got);
  if (!s.ok()) return s;
  if (got != n) return Status::error(ErrorKind::damaged, data_path(), 0, "record beyond the end");
  return {};
}

Status KeyedStore::write_data(std::int64_t offset, const void* buf, std::size_t n) {
  Status s = write_data_through(offset, buf, n);
  if (s.ok()) {
    update_window(offset, buf, n);
  } else {
    window_start_ = -1;
  }
  return s;
}

void KeyedStore::update_window(std::int64_t offset, const void* buf, std::size_t n) {
  // A walk that rewrites each record it has read (price updates, flags) keeps its window:
  // the written bytes are copied into it instead of reading the window again.
  if (window_start_ < 0) return;
  const std::int64_t window_end = window_start_ + static_cast<std::int64_t>(window_.size());
  const std::int64_t from = std::max(offset, window_start_);
  const std::int64_t to = std::min(offset + static_cast<std::int64_t>(n), window_end);
  if (from >= to) return;
  std::memcpy(window_.data() + (from - window_start_),
              static_cast<const char*>(buf) + (from - offset), static_cast<std::size_t>(to - from));
}

Status KeyedStore::write_data_through(std::int64_t offset, const void* buf, std::size_t n) {
  if (!blocked_.ok()) return blocked_;
  Status s = open_data();
  if (!s.ok()) return s;
  if (!data_writable_) return Status::error(ErrorKind::io, data_path(), 0, "read-only");
  if (offset < 0) return Status::error(ErrorKind::damaged, data_path(), 0, "negative offset");
  const std::int64_t pending_end = data_disk_end_ + static_cast<std::int64_t>(pending_.size());
  if (bulk_ && offset >= data_disk_end_ && offset <= pending_end) {
    const std::size_t from = static_cast<std::size_t>(offset - data_disk_end_);
    if (from == pending_.size()) {
      // The common case: appending. Once the work is clearly large, the buffer is made to
      // hold a whole block, so that it is not copied on growing again.
      if (pending_.size() >= kWindowSize && pending_.capacity() < kPendingLimit)
        pending_.reserve(kPendingLimit + kOverwriteBlock);
      pending_.append(static_cast<const char*>(buf), n);
    } else {
      if (from + n > pending_.size()) pending_.resize(from + n);
      std::memcpy(pending_.data() + from, buf, n);
    }
    if (pending_.size() >= kPendingLimit) return write_pending_behind();
    return {};
  }
  if (!pending_.empty() && offset + static_cast<std::int64_t>(n) > data_disk_end_) {
    s = flush_pending();
    if (!s.ok()) return s;
  }
  if (bulk_ && offset + static_cast<std::int64_t>(n) <= data_disk_end_) {
    return cache_overwrite(offset, buf, n);
  }
  // Straight to the file: older bytes still cached for the same place must not follow.
  s = flush_overwrites();
  if (!s.ok()) return s;
  s = data_->write_at(offset, buf, n);
  if (!s.ok()) return s;
  data_disk_end_ = std::max(data_disk_end_, offset + static_cast<std::int64_t>(n));
  return {};
}

std::vector<KeyedStore::Overwrite>::iterator KeyedStore::first_overwrite_ending_after(
    std::int64_t offset) {
  // Cached rewrites never overlap, so their ends ascend with their offsets.
  return std::partition_point(overwrites_.begin(), overwrites_.end(), [&](const Overwrite& o) {
    return o.offset + static_cast<std::int64_t>(o.size) <= offset;
  });
}

Status KeyedStore::cache_overwrite(std::int64_t offset, const void* buf, std::size_t n) {
  const std::int64_t end = offset + static_cast<std::int64_t>(n);
  auto it = first_overwrite_ending_after(offset);
  if (it != overwrites_.end() && it->offset < end) {
    if (it->offset == offset && it->size == n) {
      // The same record once more: its cached bytes are replaced.
      std::memcpy(overwrite_bytes_.data() + it->at, buf, n);
      return {};
    }
    // A write over a cached one at another place or of another length: write the cache
    // first, so that the newer bytes win.
    Status s = flush_overwrites();
    if (!s.ok()) return s;
    it = overwrites_.end();
  }
  // A walk in file order adds at the end: no search, no allocation per record.
  overwrites_.insert(it, Overwrite{offset, n, overwrite_bytes_.size()});
  overwrite_bytes_.append(static_cast<const char*>(buf), n);
  if (overwrite_bytes_.size() >= kPendingLimit) return flush_overwrites();
  return {};
}

void KeyedStore::overlay_overwrites(std::int64_t offset, char* buf, std::size_t n) {
  if (overwrites_.empty()) return;
  const std::int64_t end = offset + static_cast<std::int64_t>(n);
  for (auto it = first_overwrite_ending_after(offset); it != overwrites_.end() && it->offset < end;
       ++it) {
    const std::int64_t from = std::max(offset, it->offset);
    const std::int64_t to = std::min(end, it->offset + static_cast<std::int64_t>(it->size));
    std::memcpy(buf + (from - offset), overwrite_bytes_.data() + it->at + (from - it->offset),
                static_cast<std::size_t>(to - from));
  }
}

Status KeyedStore::flush_overwrites() {
  Status waited = wait_for_writer();
  if (!waited.ok()) return waited;
  if (overwrites_.empty() || !data_) return {};
  // Records rewritten in place, written back block by block: one read and one write per
  // block of the file instead of one call per record.
  std::string block;
  Status s;
  auto it = overwrites_.begin();
  while (s.ok() && it != overwrites_.end()) {
    const std::int64_t block_start =
        it->offset - it->offset % static_cast<std::int64_t>(kOverwriteBlock);
    std::int64_t block_end = std::min<std::int64_t>(
        block_start + static_cast<std::int64_t>(kOverwriteBlock), data_disk_end_);
    auto past = it;
    for (; past != overwrites_.end() && past->offset < block_end; ++past)
      block_end = std::max(block_end, past->offset + static_cast<std::int64_t>(past->size));
    block.resize(static_cast<std::size_t>(block_end - block_start));
    std::size_t got = 0;
    s = data_->read_at(block_start, block.data(), block.size(), &got);
    if (!s.ok()) break;
    block.resize(got);
    for (auto j = it; j != past; ++j) {
      const std::size_t at = static_cast<std::size_t>(j->offset - block_start);
      if (block.size() < at + j->size) block.resize(at + j->size);
      std::memcpy(block.data() + at, overwrite_bytes_.data() + j->at, j->size);
    }
    s = data_->write_at(block_start, block.data(), block.size());
    it = past;
  }
  overwrites_.clear();
  overwrite_bytes_.clear();
  // The window was read from the file before these bytes reached it.
  window_start_ = -1;
  return s;
}

Status KeyedStore::flush_pending() {
  Status written = flush_overwrites();
  if (!written.ok()) return written;
  if (pending_.empty() || !data_) return {};
  Status s = data_->write_at(data_disk_end_, pending_.data(), pending_.size());
  if (!s.ok()) {
    // What did not reach the disk is given up: it was never referenced by a written index.
    pending_.clear();
    (void)data_->size(&data_disk_end_);
    return s;
  }
  data_disk_end_ += static_cast<std::int64_t>(pending_.size());
  pending_.clear();
  return {};
}

Status KeyedStore::write_pending_behind() {
  if (!env_.concurrent_calls()) return flush_pending();
  Status s = wait_for_writer();
  if (!s.ok()) return s;
  in_flight_.swap(pending_);
  pending_.clear();
  const std::int64_t at = data_disk_end_;
  data_disk_end_ += static_cast<std::int64_t>(in_flight_.size());
  writer_ = std::thread([this, at] {
    in_flight_status_ = data_->write_at(at, in_flight_.data(), in_flight_.size());
  });
  return {};
}

Status KeyedStore::wait_for_writer() {
  if (!writer_.joinable()) return {};
  writer_.join();
  Status s = in_flight_status_;
  in_flight_status_ = Status();
  in_flight_.clear();
  if (!s.ok()) {
    // As with a failing write here: what did not reach the disk is given up, and so is
    // everything appended behind it, rewrites of those records included.
    pending_.clear();
    window_start_ = -1;
    (void)data_->size(&data_disk_end_);
    overwrites_.erase(first_overwrite_ending_after(data_disk_end_), overwrites_.end());
  }
  return s;
}

Status KeyedStore::discard_data() {
  Status waited = wait_for_writer();
  if (!waited.ok()) return waited;
  window_start_ = -1;
  if (!data_writable_) return Status::error(ErrorKind::io, data_path(), 0, "read-only");
  pending_.clear();
  overwrites_.clear();
  overwrite_bytes_.clear();
  Status s = data_->truncate(0);
  if (s.ok()) data_disk_end_ = 0;
  return s;
}

Status KeyedStore::end_bulk() {
  bulk_ = false;
  return flush_pending();
}

Status KeyedStore::close_files() {
  window_start_ = -1;
  last_read_end_ = -1;
  Status s = flush_pending();
  data_.reset();
  return s;
}

}  // namespace dn
