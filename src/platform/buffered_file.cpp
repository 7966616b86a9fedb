#include "platform/buffered_file.h"

#include <algorithm>
#include <cstring>

namespace dn {

Status RecordCursor::read(std::int64_t offset, void* buf, std::size_t n) {
  if (offset < 0) return Status::error(ErrorKind::damaged, file_->path(), 0, "negative offset");
  if (start_ < 0 || offset < start_ ||
      offset + static_cast<std::int64_t>(n) > start_ + static_cast<std::int64_t>(filled_)) {
    // The window reaches no further than the file does: a small file costs no large buffer.
    std::int64_t length = 0;
    Status s = file_->size(&length);
    if (!s.ok()) return s;
    if (offset > length || static_cast<std::uint64_t>(length - offset) < n)
      return Status::error(ErrorKind::damaged, file_->path(), 0, "record beyond the end");
    const std::size_t want =
        std::min(std::max(n, window_), static_cast<std::size_t>(length - offset));
    if (buffer_.size() < want) buffer_.resize(want);
    std::size_t got = 0;
    s = file_->read_at(offset, buffer_.data(), want, &got);
    if (!s.ok()) {
      start_ = -1;
      return s;
    }
    filled_ = got;
    start_ = offset;
    if (got < n)
      return Status::error(ErrorKind::damaged, file_->path(), 0, "record beyond the end");
  }
  std::memcpy(buf, buffer_.data() + (offset - start_), n);
  return {};
}

Status AppendWriter::append(const void* p, std::size_t n) {
  buffer_.append(static_cast<const char*>(p), n);
  if (buffer_.size() >= (1u << 20)) return flush();
  return {};
}

Status AppendWriter::flush() {
  if (buffer_.empty()) return {};
  Status s = file_->write_at(written_, buffer_.data(), buffer_.size());
  if (!s.ok()) return s;
  written_ += static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
  return {};
}

}  // namespace dn
