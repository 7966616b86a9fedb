/*
 * Appended bytes collect in buffer_; flush writes them at offset written_, automatically at 1 MiB,
 * and a failed write keeps both for a retry.
 */
#include "platform/buffered_file.h"

namespace dn {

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
