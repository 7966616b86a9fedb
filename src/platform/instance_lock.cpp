/*
 * Takes a non-blocking exclusive flock on a lock file placed under XDG_RUNTIME_DIR or the
 * temporary directory; fd_ holding an open descriptor is what marks the lock as held, and closing
 * it releases.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace dn {

std::string default_lock_path(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // A relative or empty value is ignored, and so is one that does not name an existing directory.
  if (runtime != nullptr && runtime[0] == '/') {
    std::error_code ec;
    if (std::filesystem::is_directory(runtime, ec)) {
      return (std::filesystem::path(runtime) / (name + ".lock")).string();
    }
  }
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  // When temp_directory_path reports an error, /tmp is used.
  if (ec) temp = "/tmp";
  // The temporary directory is shared by all users: the user id keeps their locks apart.
  return (temp / (name + "-" + std::to_string(::getuid()) + ".lock")).string();
}

InstanceLock::InstanceLock(std::string path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() {
  release();
}

Status InstanceLock::acquire() {
  if (held()) return {};
  int fd = -1;
  do {
    // O_NOFOLLOW makes open fail when the path is a symbolic link; EINTR is retried.
    fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Status::error(ErrorKind::io, path_, errno, Operation::open, "open lock file");
  int r = 0;
  do {
    r = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) {
    int err = errno;
    ::close(fd);
    // EWOULDBLOCK from LOCK_NB means another open file holds the lock: busy, without errno.
    if (err == EWOULDBLOCK)
      return Status::error(ErrorKind::busy, path_, 0, Operation::lock, "held by another");
    return Status::error(ErrorKind::io, path_, err, Operation::lock, "lock");
  }
  fd_ = fd;
  return {};
}

void InstanceLock::release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor of the open file drops the flock
  fd_ = -1;
}

}  // namespace dn
