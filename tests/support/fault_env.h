// An Env that makes a chosen call fail. Armed for writes, the Nth write-side call (counted
// from 0 over all files: write_at, truncate, sync, create, rename and sync_dir) fails with a short
// write, ENOSPC or EIO; armed for reads, the Nth read_at fails with EIO; once or from then
// on. Or the process kills itself with SIGKILL at the Nth write-side call (crash tests in a
// forked child). Tests raise N until the operation gets through, and check after each
// failure that the stores hold the old or the new state.
//
// With `threads` set the Env allows concurrent calls (Env::concurrent_calls), so stores and
// imports take their threaded paths; the calls of all threads are counted in one sequence,
// so which call is the Nth may differ from one run to the next.
//
// NoThreadEnv allows concurrent calls but cannot start a thread: every threaded path is
// tried and must fall back to doing its work itself.
//
// FullDiskBehind lets files (those whose name ends as given, or all) run full at a byte
// offset: a write that would reach past it fails with ENOSPC. It allows concurrent calls, so
// data files write their blocks behind and the failure comes on their thread.
#pragma once

#include <cerrno>
#include <csignal>
#include <memory>
#include <mutex>
#include <string>

#include "platform/env.h"

namespace dn::test {

class FaultEnv final : public EnvWrapper {
 public:
  enum class Fault { short_write, no_space, io, kill };
  enum class Side { writes, reads };

  explicit FaultEnv(Env& target, bool threads = false) : EnvWrapper(target), threads_(threads) {}
  bool concurrent_calls() const override { return threads_; }

  // Arms the fault: call number `n` of `side` fails (and, when persistent, every later one).
  void arm(int n, Fault fault, bool persistent, Side side = Side::writes) {
    std::lock_guard<std::mutex> lock(mutex_);
    fail_at_ = n;
    fault_ = fault;
    persistent_ = persistent;
    side_ = side;
    calls_ = 0;
    failed_ = false;
  }
  void disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    fail_at_ = -1;
  }
  bool failed() const {  // did the armed fault happen?
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
  }
  int calls() const {  // calls of the armed side since arm()
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

  // Counts one call of `side`; true when it is to fail.
  bool next_fails(Side side) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (side != side_) return false;
    const int n = calls_++;
    if (fail_at_ < 0) return false;
    if (n == fail_at_ || (persistent_ && n > fail_at_)) {
      if (fault_ == Fault::kill) ::raise(SIGKILL);
      failed_ = true;
      return true;
    }
    return false;
  }
  Status injected(const std::string& path, Operation op) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (side_ == Side::reads) return Status::error(ErrorKind::io, path, EIO, op);
    switch (fault_) {
      case Fault::short_write:
        return Status::error(ErrorKind::no_space, path, 0, op, "short write");
      case Fault::no_space:
        return Status::error(ErrorKind::no_space, path, ENOSPC, op);
      case Fault::io:
      case Fault::kill:
        return Status::error(ErrorKind::io, path, EIO, op);
    }
    return {};
  }
  bool short_writes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fault_ == Fault::short_write;
  }

  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
  Status rename_file(const std::string& from, const std::string& to) override {
    if (next_fails(Side::writes)) return injected(from, Operation::rename);
    return EnvWrapper::rename_file(from, to);
  }
  Status sync_dir(const std::string& dir) override {
    if (next_fails(Side::writes)) return injected(dir, Operation::sync);
    return EnvWrapper::sync_dir(dir);
  }

 private:
  class FaultFile final : public FileWrapper {
   public:
    FaultFile(std::unique_ptr<File> f, FaultEnv& env) : FileWrapper(std::move(f)), env_(env) {}
    Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
      if (env_.next_fails(Side::reads)) return env_.injected(path(), Operation::read);
      return target().read_at(offset, buf, n, got);
    }
    Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
      if (env_.next_fails(Side::writes)) {
        // A short write leaves part of the bytes behind, as a full disk does.
        if (env_.short_writes() && n > 1) (void)target().write_at(offset, buf, n / 2);
        return env_.injected(path(), Operation::write);
      }
      return target().write_at(offset, buf, n);
    }
    Status truncate(std::int64_t size) override {
      if (env_.next_fails(Side::writes)) return env_.injected(path(), Operation::truncate);
      return target().truncate(size);
    }
    Status sync() override {
      if (env_.next_fails(Side::writes)) return env_.injected(path(), Operation::sync);
      return target().sync();
    }

   private:
    FaultEnv& env_;
  };

  const bool threads_;
  mutable std::mutex mutex_;
  int fail_at_ = -1;
  Fault fault_ = Fault::no_space;
  bool persistent_ = false;
  Side side_ = Side::writes;
  int calls_ = 0;
  bool failed_ = false;
};

inline Status FaultEnv::open_file(const std::string& path, OpenMode mode,
                                  std::unique_ptr<File>* out) {
  if (mode == OpenMode::create && next_fails(Side::writes)) return injected(path, Operation::open);
  Status s = EnvWrapper::open_file(path, mode, out);
  if (s.ok()) *out = std::make_unique<FaultFile>(std::move(*out), *this);
  return s;
}

class NoThreadEnv final : public EnvWrapper {
 public:
  explicit NoThreadEnv(Env& target) : EnvWrapper(target) {}
  bool concurrent_calls() const override { return true; }
  Status start_thread(std::function<void()>, std::thread*) override {
    return Status::error(ErrorKind::io, std::string(), EAGAIN, "start thread");
  }
};

class FullDiskBehind final : public EnvWrapper {
 public:
  explicit FullDiskBehind(std::int64_t limit, std::string file_suffix = {})
      : EnvWrapper(posix_env()), limit_(limit), suffix_(std::move(file_suffix)) {}
  bool concurrent_calls() const override { return true; }
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    Status s = EnvWrapper::open_file(path, mode, out);
    if (s.ok() && path.ends_with(suffix_))
      *out = std::make_unique<LimitedFile>(std::move(*out), limit_);
    return s;
  }

 private:
  class LimitedFile final : public FileWrapper {
   public:
    LimitedFile(std::unique_ptr<File> f, std::int64_t limit)
        : FileWrapper(std::move(f)), limit_(limit) {}
    Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
      if (offset + static_cast<std::int64_t>(n) > limit_)
        return Status::error(ErrorKind::no_space, path(), ENOSPC, Operation::write);
      return FileWrapper::write_at(offset, buf, n);
    }

   private:
    std::int64_t limit_;
  };
  std::int64_t limit_;
  std::string suffix_;
};

}  // namespace dn::test
