// An in-memory File for reader tests: serves the bytes of a string and can be told to fail
// every read that reaches a chosen offset (an I/O error in the middle of a file).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/env.h"

namespace dn::test {

class StringFile final : public File {
 public:
  explicit StringFile(std::string bytes, std::string path = "memory")
      : bytes_(std::move(bytes)), path_(std::move(path)) {}

  // Reads that would deliver the byte at this offset fail with an I/O error; -1: never.
  std::int64_t fail_at = -1;
  int reads = 0;  // number of read_at calls

  Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    ++reads;
    if (fail_at >= 0 && offset + static_cast<std::int64_t>(n) > fail_at) {
      return Status::error(ErrorKind::io, path_, 5, Operation::read);
    }
    const auto size = static_cast<std::int64_t>(bytes_.size());
    const std::int64_t start = std::min(offset, size);
    *got = static_cast<std::size_t>(std::min<std::int64_t>(size - start, n));
    std::memcpy(buf, bytes_.data() + start, *got);
    return {};
  }
  Status write_at(std::int64_t, const void*, std::size_t) override {
    return Status::error(ErrorKind::io, path_, 0, "read-only");
  }
  Status truncate(std::int64_t) override {
    return Status::error(ErrorKind::io, path_, 0, "read-only");
  }
  Status size(std::int64_t* out) override {
    *out = static_cast<std::int64_t>(bytes_.size());
    return {};
  }
  Status sync() override { return {}; }
  const std::string& path() const override { return path_; }

 private:
  std::string bytes_;
  std::string path_;
};

}  // namespace dn::test
