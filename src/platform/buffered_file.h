// Appending to a new file through a buffer, so that a copy written record by record costs
// one write per megabyte. A write that fails is returned by the append or flush that made
// it, its bytes still collected. The File is not owned; one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "platform/env.h"

namespace dn {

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
