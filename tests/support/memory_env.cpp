/*
 * Keeps every file of this Env in memory: each path in one shared State maps to a Node that holds
 * the bytes, an inode number and a change stamp, and one mutex in State guards all of it.
 * MemoryFile handles hold shared pointers to both the State and their Node. A handle therefore
 * goes on reading and writing the same Node after a rename or removal drops its path from the map.
 * Each change takes the next value of the State clock as the Node's stamp, and stat_file reports
 * that stamp as mtime_ns. Each call checks the open mode again: a write handle refuses reads, and
 * a read handle refuses writes and truncation.
 */
#include "support/memory_env.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dn::test {

namespace {

// An open handle on one Node; every access to the bytes happens under the State mutex, so handles
// on the same Node from several threads see each other's changes.
class MemoryFile final : public File {
 public:
  MemoryFile(std::shared_ptr<MemoryEnv::State> state, std::shared_ptr<MemoryEnv::Node> node,
             std::string path, OpenMode mode)
      : state_(std::move(state)), node_(std::move(node)), path_(std::move(path)), mode_(mode) {}

  // A read at or past the end succeeds with *got = 0; a short tail gives a short count, e.g. 10
  // bytes, offset 7, n 8 gives at 7 and *got 3.
  Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    if (mode_ == OpenMode::write) return Status::error(ErrorKind::io, path_, EBADF, "read");
    if (offset < 0) return Status::error(ErrorKind::io, path_, EINVAL, "read");
    std::lock_guard<std::mutex> lock(state_->mutex);
    const std::string& bytes = node_->bytes;
    const std::size_t at = std::min(bytes.size(), static_cast<std::size_t>(offset));
    *got = std::min(n, bytes.size() - at);
    if (*got > 0) std::memcpy(buf, bytes.data() + at, *got);
    return {};
  }

  Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
    if (mode_ == OpenMode::read) return Status::error(ErrorKind::io, path_, EBADF, "write");
    if (offset < 0) return Status::error(ErrorKind::io, path_, EINVAL, "write");
    std::lock_guard<std::mutex> lock(state_->mutex);
    const auto at = static_cast<std::size_t>(offset);
    // Compares n with the room left instead of adding at + n, so a huge offset cannot wrap around;
    // with the limit L, at = L - 4 and n = 8 fail with ENOSPC.
    if (at > state_->max_file_size || n > state_->max_file_size - at)
      return Status::error(ErrorKind::no_space, path_, ENOSPC, "write");
    std::string& bytes = node_->bytes;
    // A write past the end fills the gap with zero bytes, as a hole reads on disk; a write inside
    // the file never shrinks it.
    if (bytes.size() < at + n) bytes.resize(at + n, '\0');
    if (n > 0) std::memcpy(bytes.data() + at, buf, n);
    node_->stamp = ++state_->clock;
    return {};
  }

  Status size(std::int64_t* out) override {
    std::lock_guard<std::mutex> lock(state_->mutex);
    *out = static_cast<std::int64_t>(node_->bytes.size());
    return {};
  }

  // Grows with zero bytes or shrinks to exactly size; the same size limit applies as for writes,
  // and the Node gets a new stamp even when the size is unchanged.
  Status truncate(std::int64_t size) override {
    if (mode_ == OpenMode::read) return Status::error(ErrorKind::io, path_, EBADF, "truncate");
    if (size < 0) return Status::error(ErrorKind::io, path_, EINVAL, "truncate");
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (static_cast<std::size_t>(size) > state_->max_file_size)
      return Status::error(ErrorKind::no_space, path_, ENOSPC, "truncate");
    node_->bytes.resize(static_cast<std::size_t>(size), '\0');
    node_->stamp = ++state_->clock;
    return {};
  }

  Status sync() override { return {}; }
  const std::string& path() const override { return path_; }

 private:
  std::shared_ptr<MemoryEnv::State> state_;
  std::shared_ptr<MemoryEnv::Node> node_;
  std::string path_;
  OpenMode mode_;
};

}  // namespace

// concurrent only changes what concurrent_calls() answers; the lock is taken on every call either
// way.
MemoryEnv::MemoryEnv(bool concurrent, std::size_t max_file_size)
    : concurrent_(concurrent), state_(std::make_shared<State>()) {
  state_->max_file_size = max_file_size;
}

// A missing path is created only in create mode, with the next inode number. Create mode on an
// existing path empties that same Node and keeps its inode, so handles already open on it see it
// empty. The other modes open an existing Node unchanged.
Status MemoryEnv::open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto it = state_->files.find(path);
  if (it == state_->files.end()) {
    if (mode != OpenMode::create) return Status::error(ErrorKind::not_found, path, ENOENT, "open");
    auto node = std::make_shared<Node>();
    node->inode = state_->next_inode++;
    node->stamp = ++state_->clock;
    it = state_->files.emplace(path, std::move(node)).first;
  } else if (mode == OpenMode::create) {
    // Cleared in place rather than replaced, so every open handle keeps sharing the Node.
    it->second->bytes.clear();
    it->second->stamp = ++state_->clock;
  }
  *out = std::make_unique<MemoryFile>(state_, it->second, path, mode);
  return {};
}

bool MemoryEnv::file_exists(const std::string& path) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->files.count(path) != 0;
}

// Only the map entry goes; handles still open keep the Node alive through their shared pointer and
// can go on using it.
Status MemoryEnv::remove_file(const std::string& path) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->files.erase(path) == 0)
    return Status::error(ErrorKind::not_found, path, ENOENT, "remove");
  return {};
}

// The source must exist even when from equals to. A rename keeps the Node's stamp and inode
// unchanged.
Status MemoryEnv::rename_file(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto it = state_->files.find(from);
  if (it == state_->files.end()) return Status::error(ErrorKind::not_found, from, ENOENT, "rename");
  if (from == to) return {};
  // The pointer is taken out before the erase, because the erase destroys the map's copy.
  std::shared_ptr<Node> node = it->second;
  state_->files.erase(it);
  // Replaces any Node already at the target; handles open on the replaced Node keep it, but the
  // path now names the moved Node.
  state_->files[to] = std::move(node);
  return {};
}

Status MemoryEnv::stat_file(const std::string& path, FileStamp* out) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto it = state_->files.find(path);
  if (it == state_->files.end()) return Status::error(ErrorKind::not_found, path, ENOENT, "stat");
  out->size = static_cast<std::int64_t>(it->second->bytes.size());
  out->mtime_ns = it->second->stamp;
  out->inode = it->second->inode;
  return {};
}

}  // namespace dn::test
