// An Env that makes a chosen write-side call fail: the Nth call (counted from 0 over all
// files) of write_at, truncate, sync, create and rename fails with a short write, ENOSPC or
// EIO, once or from then on; or the process kills itself with SIGKILL right there (for
// crash tests in a forked child). Reads never fail. Tests raise N until the operation gets
// through, and check after each failure that the stores hold the old or the new state.
#pragma once

#include <cerrno>
#include <csignal>
#include <memory>
#include <string>

#include "platform/env.h"

namespace dn::test {

class FaultEnv final : public EnvWrapper {
 public:
  enum class Fault { short_write, no_space, io, kill };

  explicit FaultEnv(Env& target) : EnvWrapper(target) {}

  // Arms the fault: call number `n` fails (and, when persistent, every later one).
  void arm(int n, Fault fault, bool persistent) {
    fail_at_ = n;
    fault_ = fault;
    persistent_ = persistent;
    calls_ = 0;
    failed_ = false;
  }
  void disarm() { fail_at_ = -1; }
  bool failed() const { return failed_; }  // did the armed fault happen?
  int calls() const { return calls_; }

  // Counts one write-side call; true when it is to fail.
  bool next_fails() {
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
  Fault fault() const { return fault_; }

  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override;
  Status rename_file(const std::string& from, const std::string& to) override {
    if (next_fails()) return injected(from, Operation::rename);
    return EnvWrapper::rename_file(from, to);
  }

 private:
  class FaultFile final : public FileWrapper {
   public:
    FaultFile(std::unique_ptr<File> f, FaultEnv& env) : FileWrapper(std::move(f)), env_(env) {}
    Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
      if (env_.next_fails()) {
        // A short write leaves part of the bytes behind, as a full disk does.
        if (env_.fault() == Fault::short_write && n > 1)
          (void)target().write_at(offset, buf, n / 2);
        return env_.injected(path(), Operation::write);
      }
      return target().write_at(offset, buf, n);
    }
    Status truncate(std::int64_t size) override {
      if (env_.next_fails()) return env_.injected(path(), Operation::truncate);
      return target().truncate(size);
    }
    Status sync() override {
      if (env_.next_fails()) return env_.injected(path(), Operation::sync);
      return target().sync();
    }

   private:
    FaultEnv& env_;
  };

  int fail_at_ = -1;
  Fault fault_ = Fault::no_space;
  bool persistent_ = false;
  int calls_ = 0;
  bool failed_ = false;
};

inline Status FaultEnv::open_file(const std::string& path, OpenMode mode,
                                  std::unique_ptr<File>* out) {
  if (mode == OpenMode::create && next_fails()) return injected(path, Operation::open);
  Status s = EnvWrapper::open_file(path, mode, out);
  if (s.ok()) *out = std::make_unique<FaultFile>(std::move(*out), *this);
  return s;
}

}  // namespace dn::test
