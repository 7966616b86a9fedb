/*
 * Implements Env and File on POSIX descriptors. PosixFile reads and writes with pread and pwrite
 * at explicit offsets, loops over partial transfers and retries EINTR; every system error passes
 * through from_errno, which sorts errno into not_found, no_space or io. PosixEnv opens files with
 * a bounded retry for transient errors and holds no state, so posix_env hands out one static
 * instance. read_exact, start_thread and the whole-file helpers are built on the virtual calls, so
 * they also run through the test wrappers.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "platform/env.h"
#include "platform/vector_state.h"

namespace dn {

namespace {

// Transient failures are retried: another program may hold the file for a moment. A few
// seconds in all, then the caller gets `busy` with the last errno.
constexpr int kOpenAttempts = 30;
// 30 attempts with 100 ms pauses give roughly three seconds before busy.
constexpr auto kOpenPause = std::chrono::milliseconds(100);

// Only these errors are retried; any other errno, ENOENT included, ends open_file at the first
// attempt.
bool transient(int err) {
  return err == EINTR || err == EAGAIN || err == EBUSY || err == ETXTBSY || err == EMFILE ||
         err == ENFILE || err == ENOMEM;
}

// ENOENT becomes not_found; ENOSPC, EDQUOT and EFBIG become no_space; every other errno is io,
// with the errno kept in the status.
Status from_errno(const std::string& path, int err, Operation op, const char* what) {
  ErrorKind kind = ErrorKind::io;
  if (err == ENOENT) kind = ErrorKind::not_found;
  if (err == ENOSPC || err == EDQUOT || err == EFBIG) kind = ErrorKind::no_space;
  return Status::error(kind, path, err, op, what);
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    auto* p = static_cast<char*>(buf);
    std::size_t done = 0;
    while (done < n) {
      // pread takes its own offset, so the descriptor's file position is never used or moved.
      ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return from_errno(path_, errno, Operation::read, "read");
      }
      // A zero return is the end of the file: the loop stops and the short count is returned as
      // success.
      if (r == 0) break;
      done += static_cast<std::size_t>(r);
    }
    *got = done;
    return {};
  }

  Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
    const auto* p = static_cast<const char*>(buf);
    std::size_t done = 0;
    while (done < n) {
      ssize_t r = ::pwrite(fd_, p + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return from_errno(path_, errno, Operation::write, "write");
      }
      // A zero return for a nonzero request would loop forever, so it is reported as no_space.
      if (r == 0)
        return Status::error(ErrorKind::no_space, path_, 0, Operation::write, "short write");
      done += static_cast<std::size_t>(r);
    }
    return {};
  }

  Status size(std::int64_t* out) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return from_errno(path_, errno, Operation::stat, "stat");
    *out = st.st_size;
    return {};
  }

  Status truncate(std::int64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
      return from_errno(path_, errno, Operation::truncate, "truncate");
    return {};
  }

  Status sync() override {
    if (::fdatasync(fd_) != 0) return from_errno(path_, errno, Operation::sync, "sync");
    return {};
  }

  const std::string& path() const override { return path_; }

 private:
  int fd_;
  std::string path_;
};

class PosixEnv final : public Env {
 public:
  bool concurrent_calls() const override { return true; }
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::read:
        flags |= O_RDONLY;
        break;
      case OpenMode::change:
        flags |= O_RDWR;
        break;
      case OpenMode::write:
        flags |= O_WRONLY;
        break;
      case OpenMode::create:
        // create empties an existing file; 0644 below applies only when O_CREAT makes a new one.
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    int err = 0;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
      int fd = ::open(path.c_str(), flags, 0644);
      if (fd >= 0) {
        *out = std::make_unique<PosixFile>(fd, path);
        return {};
      }
      err = errno;
      // err keeps the errno of the last attempt for the busy status after the loop.
      if (!transient(err)) return from_errno(path, err, Operation::open, "open");
      std::this_thread::sleep_for(kOpenPause);
    }
    return Status::error(ErrorKind::busy, path, err, Operation::open, "open");
  }

  bool file_exists(const std::string& path) override {
    struct stat st;
    // Only a regular file counts: a directory or other node at the path gives false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  }

  Status remove_file(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return from_errno(path, errno, Operation::remove, "remove");
    return {};
  }

  Status rename_file(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0)
      return from_errno(from, errno, Operation::rename, "rename");
    return {};
  }

  Status stat_file(const std::string& path, FileStamp* out) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return from_errno(path, errno, Operation::stat, "stat");
    out->size = st.st_size;
    // Seconds and nanoseconds combine into one count, e.g. 2 s and 5 ns give 2000000005.
    out->mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out->inode = st.st_ino;
    return {};
  }

  Status sync_dir(const std::string& dir) override {
    // An empty directory name means the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return from_errno(dir, errno, Operation::open, "open directory");
    int r = ::fsync(fd);
    // errno is saved before close, which could overwrite it.
    int err = errno;
    ::close(fd);
    if (r != 0) return from_errno(dir, err, Operation::sync, "sync directory");
    return {};
  }
};

}  // namespace

Env& posix_env() {
  static PosixEnv env;  // stateless
  return env;
}

Status Env::start_thread(std::function<void()> work, std::thread* out) {
  try {
    // The new thread starts with the vector state of this one (vector_state.h).
    *out = std::thread([work = std::move(work)] {
      clear_vector_upper_state();
      work();
    });
  } catch (const std::system_error& e) {
    // std::thread throws system_error when no thread can be started; the code becomes an io status
    // with no path.
    return Status::error(ErrorKind::io, std::string(), e.code().value(), "start thread");
  }
  return {};
}

Status File::read_exact(std::int64_t offset, void* buf, std::size_t n) {
  std::size_t got = 0;
  Status s = read_at(offset, buf, n, &got);
  if (!s.ok()) return s;
  if (got != n)
    return Status::error(ErrorKind::damaged, path(), 0, Operation::read, "file ends early");
  return {};
}

Status read_whole_file(Env& env, const std::string& path, std::string* out) {
  std::unique_ptr<File> f;
  Status s = env.open_file(path, OpenMode::read, &f);
  if (!s.ok()) return s;
  std::int64_t size = 0;
  s = f->size(&size);
  if (!s.ok()) return s;
  // The buffer is sized from the size read here; if the file is shorter by the time it is read,
  // resize trims it to what arrived.
  out->assign(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  s = f->read_at(0, out->data(), out->size(), &got);
  out->resize(got);
  return s;
}

Status write_whole_file(Env& env, const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> f;
  Status s = env.open_file(path, OpenMode::create, &f);
  if (!s.ok()) return s;
  return f->write_at(0, bytes.data(), bytes.size());
}

}  // namespace dn
