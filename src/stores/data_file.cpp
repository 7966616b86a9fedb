#include "stores/data_file.h"

#include <algorithm>
#include <cstring>

namespace dn {

namespace {
constexpr std::size_t kBlockSize = 8u << 20;        // appended bytes kept before a write
constexpr std::size_t kSmallFile = 1u << 20;        // files kept whole while read
constexpr std::size_t kWindowSize = 256u << 10;     // read ahead of a long ascending walk
constexpr std::size_t kWindowFirst = 4u << 10;      // read ahead of a walk's first steps
constexpr std::size_t kOverwriteBlock = 64u << 10;  // unit of writing back in-place writes
constexpr std::size_t kWindowGap = 64u << 10;       // how far a read may skip and still ascend
}  // namespace

DataFile::DataFile(Env& env, std::string path, Access access)
    : env_(env),
      path_(std::move(path)),
      access_(access),
      block_size_(kBlockSize),
      window_ahead_(kWindowFirst) {}

DataFile::~DataFile() {
  (void)flush();  // what fails here is named by no index: dead space at worst
}

Status DataFile::open() {
  if (file_) return {};
  Status s;
  if (access_ == Access::change) {
    s = env_.open_file(path_, OpenMode::change, &file_);
    writable_ = s.ok();
  }
  if (access_ == Access::read || (!s.ok() && s.kind() != ErrorKind::not_found))
    s = env_.open_file(path_, OpenMode::read, &file_);
  if (!s.ok()) return s;
  s = file_->size(&disk_end_);
  if (!s.ok()) file_.reset();
  return s;
}

Status DataFile::length(std::int64_t* out) {
  Status s = open();
  if (!s.ok()) return s;
  *out = disk_end_ + static_cast<std::int64_t>(pending_.size());
  return {};
}

inline bool DataFile::from_window(std::int64_t offset, void* buf, std::size_t n) {
  const std::int64_t end = offset + static_cast<std::int64_t>(n);
  if (window_start_ < 0 || offset < window_start_ || !overwrites_.empty() ||
      end > window_start_ + static_cast<std::int64_t>(window_.size()))
    return false;
  std::memcpy(buf, window_.data() + (offset - window_start_), n);
  last_read_end_ = end;
  return true;
}

Status DataFile::read_some(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) {
  if (!from_window(offset, buf, n)) return read_some_outside(offset, buf, n, got);
  *got = n;
  return {};
}

Status DataFile::read(std::int64_t offset, void* buf, std::size_t n) {
  if (!from_window(offset, buf, n)) return read_outside(offset, buf, n);
  return {};
}

Status DataFile::read_some_outside(std::int64_t offset, void* buf, std::size_t n,
                                   std::size_t* got) {
  Status s = open();
  if (!s.ok()) return s;
  if (offset < 0) return Status::error(ErrorKind::damaged, path_, 0, "negative offset");
  const std::int64_t end = offset + static_cast<std::int64_t>(n);
  if (!pending_.empty() && end > disk_end_) {
    if (offset >= disk_end_) {
      const std::size_t from = static_cast<std::size_t>(offset - disk_end_);
      const std::size_t avail = from < pending_.size() ? pending_.size() - from : 0;
      *got = std::min(avail, n);
      std::memcpy(buf, pending_.data() + from, *got);
      return {};
    }
    s = flush();
    if (!s.ok()) return s;
  }
  s = read_through_window(offset, buf, n, got);
  if (s.ok()) overlay_overwrites(offset, static_cast<char*>(buf), *got);
  return s;
}

Status DataFile::read_through_window(std::int64_t offset, void* buf, std::size_t n,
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
  const bool small = disk_end_ <= static_cast<std::int64_t>(kSmallFile);
  const bool ascending = last_read_end_ >= 0 && offset >= last_read_end_ &&
                         offset - last_read_end_ < static_cast<std::int64_t>(kWindowGap);
  last_read_end_ = end;
  if (!ascending) window_ahead_ = kWindowFirst;
  if ((small || ascending) && end <= disk_end_) {
    const std::int64_t start = small ? 0 : offset;
    const std::int64_t want =
        small
            ? disk_end_
            : std::min<std::int64_t>(disk_end_ - offset, static_cast<std::int64_t>(window_ahead_));
    if (!small) window_ahead_ = std::min(window_ahead_ * 2, kWindowSize);
    window_.resize(
        static_cast<std::size_t>(std::max<std::int64_t>(want, static_cast<std::int64_t>(n))));
    std::size_t have = 0;
    Status s = file_->read_at(start, window_.data(), window_.size(), &have);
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
  return file_->read_at(offset, buf, n, got);
}

Status DataFile::read_outside(std::int64_t offset, void* buf, std::size_t n) {
  std::size_t got = 0;
  Status s = read_some_outside(offset, buf, n, &got);
  if (!s.ok()) return s;
  if (got != n) return Status::error(ErrorKind::damaged, path_, 0, "record beyond the end");
  return {};
}

Status DataFile::write(std::int64_t offset, const void* buf, std::size_t n) {
  Status s = write_through(offset, buf, n);
  if (s.ok()) {
    update_window(offset, buf, n);
  } else {
    window_start_ = -1;
  }
  return s;
}

void DataFile::update_window(std::int64_t offset, const void* buf, std::size_t n) {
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

Status DataFile::write_through(std::int64_t offset, const void* buf, std::size_t n) {
  Status s = open();
  if (!s.ok()) return s;
  if (!writable_) return Status::error(ErrorKind::io, path_, 0, Operation::write, "read-only");
  if (offset < 0) return Status::error(ErrorKind::damaged, path_, 0, "negative offset");
  const std::int64_t pending_end = disk_end_ + static_cast<std::int64_t>(pending_.size());
  if (bulk_ && offset >= disk_end_ && offset <= pending_end) {
    const std::size_t from = static_cast<std::size_t>(offset - disk_end_);
    if (from == pending_.size()) {
      // The common case: appending. Once the work is clearly large, the buffer is made to
      // hold a whole block, so that it is not copied on growing again.
      if (pending_.size() >= kWindowSize && pending_.capacity() < block_size_)
        pending_.reserve(block_size_ + kOverwriteBlock);
      pending_.append(static_cast<const char*>(buf), n);
    } else {
      if (from + n > pending_.size()) pending_.resize(from + n);
      std::memcpy(pending_.data() + from, buf, n);
    }
    if (pending_.size() >= block_size_) return write_pending_behind();
    return {};
  }
  if (!pending_.empty() && offset + static_cast<std::int64_t>(n) > disk_end_) {
    s = flush();
    if (!s.ok()) return s;
  }
  if (bulk_ && offset + static_cast<std::int64_t>(n) <= disk_end_) {
    return cache_overwrite(offset, buf, n);
  }
  // Straight to the file: older bytes still cached for the same place must not follow.
  s = flush_overwrites();
  if (!s.ok()) return s;
  s = file_->write_at(offset, buf, n);
  unsynced_ = true;  // a failed write may have left some of its bytes too
  if (!s.ok()) return s;
  disk_end_ = std::max(disk_end_, offset + static_cast<std::int64_t>(n));
  return {};
}

std::vector<DataFile::Overwrite>::iterator DataFile::first_overwrite_ending_after(
    std::int64_t offset) {
  // Cached rewrites never overlap, so their ends ascend with their offsets.
  return std::partition_point(overwrites_.begin(), overwrites_.end(), [&](const Overwrite& o) {
    return o.offset + static_cast<std::int64_t>(o.size) <= offset;
  });
}

Status DataFile::cache_overwrite(std::int64_t offset, const void* buf, std::size_t n) {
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
  if (overwrite_bytes_.size() >= block_size_) return flush_overwrites();
  return {};
}

void DataFile::overlay_overwrites(std::int64_t offset, char* buf, std::size_t n) {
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

Status DataFile::flush_overwrites() {
  Status waited = wait_for_writer();
  if (!waited.ok()) return waited;
  if (overwrites_.empty() || !file_) return {};
  // Pieces rewritten in place, written back block by block: one read and one write per
  // block of the file instead of one call per record.
  std::string block;
  Status s;
  auto it = overwrites_.begin();
  while (s.ok() && it != overwrites_.end()) {
    const std::int64_t block_start =
        it->offset - it->offset % static_cast<std::int64_t>(kOverwriteBlock);
    std::int64_t block_end =
        std::min<std::int64_t>(block_start + static_cast<std::int64_t>(kOverwriteBlock), disk_end_);
    auto past = it;
    for (; past != overwrites_.end() && past->offset < block_end; ++past)
      block_end = std::max(block_end, past->offset + static_cast<std::int64_t>(past->size));
    block.resize(static_cast<std::size_t>(block_end - block_start));
    std::size_t got = 0;
    s = file_->read_at(block_start, block.data(), block.size(), &got);
    if (!s.ok()) break;
    block.resize(got);
    for (auto j = it; j != past; ++j) {
      const std::size_t at = static_cast<std::size_t>(j->offset - block_start);
      if (block.size() < at + j->size) block.resize(at + j->size);
      std::memcpy(block.data() + at, overwrite_bytes_.data() + j->at, j->size);
    }
    s = file_->write_at(block_start, block.data(), block.size());
    unsynced_ = true;
    it = past;
  }
  overwrites_.clear();
  overwrite_bytes_.clear();
  // The window was read from the file before these bytes reached it.
  window_start_ = -1;
  return s;
}

Status DataFile::flush() {
  Status written = flush_overwrites();
  if (!written.ok()) return written;
  if (pending_.empty() || !file_) return {};
  Status s = file_->write_at(disk_end_, pending_.data(), pending_.size());
  unsynced_ = true;
  if (!s.ok()) {
    // What did not reach the disk is given up: it was never referenced by a written index.
    pending_.clear();
    forget_lost_bytes();
    return s;
  }
  disk_end_ += static_cast<std::int64_t>(pending_.size());
  pending_.clear();
  return {};
}

void DataFile::forget_lost_bytes() {
  (void)file_->size(&disk_end_);
}

Status DataFile::write_pending_behind() {
  if (!env_.concurrent_calls()) return flush();
  Status s = wait_for_writer();
  if (!s.ok()) return s;
  in_flight_.swap(pending_);
  pending_.clear();
  const std::int64_t at = disk_end_;
  disk_end_ += static_cast<std::int64_t>(in_flight_.size());
  unsynced_ = true;
  s = env_.start_thread(
      [this, at] { in_flight_status_ = file_->write_at(at, in_flight_.data(), in_flight_.size()); },
      &writer_);
  if (!s.ok()) {
    // No thread to be had: the block is written here, as where the Env allows none.
    disk_end_ = at;
    pending_.swap(in_flight_);
    in_flight_.clear();
    return flush();
  }
  return {};
}

Status DataFile::wait_for_writer() {
  if (!writer_.joinable()) return {};
  writer_.join();
  Status s = in_flight_status_;
  in_flight_status_ = Status();
  in_flight_.clear();
  if (!s.ok()) {
    // As with a failing write here: what did not reach the disk is given up, and so is
    // everything appended behind it, rewrites of those bytes included.
    pending_.clear();
    window_start_ = -1;
    forget_lost_bytes();
    overwrites_.erase(first_overwrite_ending_after(disk_end_), overwrites_.end());
  }
  return s;
}

Status DataFile::discard() {
  Status s = open();
  if (!s.ok()) return s;
  s = wait_for_writer();
  if (!s.ok()) return s;
  window_start_ = -1;
  if (!writable_) return Status::error(ErrorKind::io, path_, 0, Operation::truncate, "read-only");
  pending_.clear();
  overwrites_.clear();
  overwrite_bytes_.clear();
  s = file_->truncate(0);
  unsynced_ = true;
  if (s.ok()) disk_end_ = 0;
  return s;
}

Status DataFile::sync() {
  Status s = flush();
  if (!s.ok() || !unsynced_) return s;
  s = open();
  if (s.ok()) s = file_->sync();
  if (s.ok()) unsynced_ = false;
  return s;
}

Status DataFile::end_bulk() {
  bulk_ = false;
  return flush();
}

Status DataFile::close() {
  window_start_ = -1;
  last_read_end_ = -1;
  Status s = flush();
  file_.reset();
  return s;
}

void DataFile::abandon() {
  (void)wait_for_writer();  // the file is made anew: nothing in flight may follow
  pending_.clear();
  overwrites_.clear();
  overwrite_bytes_.clear();
  window_start_ = -1;
  last_read_end_ = -1;
  file_.reset();
}

}  // namespace dn
