// The single-instance guard: an exclusive flock on a lock file. Taking it never waits; the
// kernel drops it when the process ends in any way (also after kill -9), so a crashed run
// never blocks the next one. The lock belongs to the open file, so a second InstanceLock on
// the same path fails even within the same process.
//
// Threads: one owner; the lock object is not shared.
#pragma once

#include <string>

#include "platform/status.h"

namespace dn {

// The name every instance of the program locks.
inline constexpr const char* kInstanceLockName = "KESTRAVU";

// Where the lock file of `name` lives: "$XDG_RUNTIME_DIR/<name>.lock" when that variable
// names an absolute directory (it is private to the user), otherwise
// "<temporary directory>/<name>-<user id>.lock". The name does not depend on the working
// directory: two instances in different data directories exclude each other too.
std::string default_lock_path(const std::string& name);

class InstanceLock {
 public:
  // Nothing is taken yet. `path` is the lock file, created when missing.
  explicit InstanceLock(std::string path);
  ~InstanceLock();  // releases the lock
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock at once or fails: ok when held afterwards (also when it was held
  // already), busy when another holder has it, io when the lock file cannot be created or
  // opened (a symbolic link in its place is refused). The file is created with mode 0600.
  Status acquire();
  // Lets go; does nothing when not held. The lock file stays (removing it would race with
  // another process that has just opened it).
  void release();
  bool held() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace dn
