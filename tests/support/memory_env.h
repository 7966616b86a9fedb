// An Env that keeps its files in memory, for the fuzz targets (every input builds, syncs
// and reopens whole stores; on a disk that costs more than the work itself) and for tests
// that need no disk. It behaves as the POSIX Env does where the stores can tell: an open
// file keeps its bytes when it is renamed over or removed, creating an existing file
// empties that same file, every change gives the file a new stamp, renames replace their
// target, a file opened for reading refuses writes and one opened for writing refuses
// reads, and a negative offset is an error. Paths are names only: there are no
// directories, and sync calls do nothing.
//
// A file may grow to `max_file_size` bytes; a write beyond that fails as a full disk does
// (a damaged offset could otherwise ask for gigabytes that a sparse file would not take).
//
// Threads: every call takes one lock of the Env, so it may serve several threads; it says
// so through concurrent_calls() when constructed with concurrent = true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/env.h"

namespace dn::test {

class MemoryEnv final : public Env {
 public:
  explicit MemoryEnv(bool concurrent = false, std::size_t max_file_size = 64u << 20);

  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
  bool file_exists(const std::string& path) override;
  Status remove_file(const std::string& path) override;
  Status rename_file(const std::string& from, const std::string& to) override;
  Status sync_dir(const std::string&) override { return {}; }
  Status stat_file(const std::string& path, FileStamp* out) override;
  bool concurrent_calls() const override { return concurrent_; }

  // Shared with the files it opened, which may outlive it.
  struct Node {
    std::string bytes;
    std::uint64_t inode = 0;
    std::int64_t stamp = 0;  // taken from the clock at every change
  };
  struct State {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Node>> files;
    std::uint64_t next_inode = 1;
    std::int64_t clock = 0;
    std::size_t max_file_size = 0;
  };

 private:
  bool concurrent_;
  std::shared_ptr<State> state_;
};

}  // namespace dn::test
