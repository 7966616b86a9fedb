// The one place that talks to the operating system about files, and that starts threads.
// Everything above it is tested with real files in a temporary directory; tests put an
// EnvWrapper in front of the POSIX implementation to make chosen calls fail (short write,
// ENOSPC, EIO, a thread that cannot be started).
//
// Threads: an Env may be shared; a File belongs to one user at a time. Calls from several
// threads at once only where concurrent_calls() says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/status.h"

namespace dn {

enum class OpenMode {
  read,    // existing file, reading only
  change,  // existing file, reading and writing (an index changed in place)
  write,   // existing file, writing (records written into a data file)
  create,  // create or empty the file, reading and writing
};

// What identifies one state of a file: when any of it differs, the file was changed.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t mtime_ns = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

class File {
 public:
  virtual ~File() = default;
  // Reads up to n bytes at offset into buf. *got receives the number of bytes read; fewer
  // than n only at the end of the file, which is not an error. On error *got is undefined.
  virtual Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) = 0;
  // Writes all n bytes at offset. A write that stops short is an error (no_space).
  virtual Status write_at(std::int64_t offset, const void* buf, std::size_t n) = 0;
  virtual Status size(std::int64_t* out) = 0;
  // Cuts or extends the file to `size` bytes.
  virtual Status truncate(std::int64_t size) = 0;
  // Makes the written data durable (fdatasync).
  virtual Status sync() = 0;
  virtual const std::string& path() const = 0;

  // Reads exactly n bytes or reports why not: a short read at the end of the file is
  // `damaged` (the caller expected the bytes to be there).
  Status read_exact(std::int64_t offset, void* buf, std::size_t n);
};

class Env {
 public:
  virtual ~Env() = default;
  // Opens with a bounded retry for transient failures (a few seconds in all, then `busy`).
  // A missing file is `not_found` at once (except for OpenMode::create).
  virtual Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) = 0;
  virtual bool file_exists(const std::string& path) = 0;
  virtual Status remove_file(const std::string& path) = 0;
  // Replaces `to` atomically when it exists.
  virtual Status rename_file(const std::string& from, const std::string& to) = 0;
  // Makes renames in the directory durable.
  virtual Status sync_dir(const std::string& dir) = 0;
  // Size, modification time and inode of a file; not_found when it is missing.
  virtual Status stat_file(const std::string& path, FileStamp* out) = 0;
  // True when a File of this Env may be written on one thread while the Env serves calls
  // from another. Stores then write large blocks in the background. Wrappers say no: the
  // ones tests use count calls in one sequence.
  virtual bool concurrent_calls() const { return false; }
  // Starts `work` on a thread of its own in *out. When the system cannot start one (too
  // many threads, no memory), a failure instead of an exception: the caller then does the
  // work itself.
  virtual Status start_thread(std::function<void()> work, std::thread* out);
};

// The process-wide POSIX implementation. It holds no state.
Env& posix_env();

// Forwards every call to a target; tests derive from it and override one call.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env& target) : target_(target) {}
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    return target_.open_file(path, mode, out);
  }
  bool file_exists(const std::string& path) override { return target_.file_exists(path); }
  Status remove_file(const std::string& path) override { return target_.remove_file(path); }
  Status rename_file(const std::string& from, const std::string& to) override {
    return target_.rename_file(from, to);
  }
  Status sync_dir(const std::string& dir) override { return target_.sync_dir(dir); }
  Status stat_file(const std::string& path, FileStamp* out) override {
    return target_.stat_file(path, out);
  }
  Status start_thread(std::function<void()> work, std::thread* out) override {
    return target_.start_thread(std::move(work), out);
  }
  Env& target() { return target_; }

 private:
  Env& target_;
};

// Forwards every call to a wrapped file; tests derive from it to make one call fail.
class FileWrapper : public File {
 public:
  explicit FileWrapper(std::unique_ptr<File> target) : target_(std::move(target)) {}
  Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    return target_->read_at(offset, buf, n, got);
  }
  Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
    return target_->write_at(offset, buf, n);
  }
  Status size(std::int64_t* out) override { return target_->size(out); }
  Status truncate(std::int64_t size) override { return target_->truncate(size); }
  Status sync() override { return target_->sync(); }
  const std::string& path() const override { return target_->path(); }
  File& target() { return *target_; }

 private:
  std::unique_ptr<File> target_;
};

// Convenience: the whole content of a file (tests, small files). Missing file: not_found.
Status read_whole_file(Env& env, const std::string& path, std::string* out);
// Creates or replaces a file with the given bytes.
Status write_whole_file(Env& env, const std::string& path, const std::string& bytes);

}  // namespace dn
