// Reading records at offsets that mostly ascend: a window of the data file is kept in
// memory, so a walk in index order over a store imported in that order reads the file in
// large blocks instead of one call per record. A window never reaches past the end the file
// has when it is read, so a small file costs no large buffer.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"

namespace dn {

class RecordCursor {
 public:
  explicit RecordCursor(File* file, std::size_t window = 1u << 20) : file_(file), window_(window) {}
  // Reads exactly n bytes at offset; damaged when the file ends before.
  Status read(std::int64_t offset, void* buf, std::size_t n);

 private:
  File* file_;
  std::size_t window_;
  std::string buffer_;      // grows to the largest window read, never shrinks
  std::size_t filled_ = 0;  // bytes of the window the file gave
  std::int64_t start_ = -1;
};

// Appending to a new file through a buffer.
class AppendWriter {
 public:
  explicit AppendWriter(File* file) : file_(file) {}
  Status append(const void* p, std::size_t n);
  Status flush();
  std::int64_t length() const { return written_ + static_cast<std::int64_t>(buffer_.size()); }

 private:
  File* file_;
  std::string buffer_;
  std::int64_t written_ = 0;
};

}  // namespace dn
