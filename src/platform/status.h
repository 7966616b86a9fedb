// Errors as values. A Status is either ok or carries a kind (what went wrong), the operation
// that failed, the file it concerns and, for system errors, the errno. Expected failures
// never travel as exceptions. German wording for the user lives in one place, messages.h,
// and is chosen by kind, operation and errno; the detail is English for logs and tests only.
#pragma once

#include <cstdint>
#include <string>

namespace dn {

enum class ErrorKind : std::uint8_t {
  ok,
  not_found,  // the file does not exist
  busy,       // the file stayed locked or unavailable through the bounded retry
  io,         // any other system error while opening, reading or writing
  no_space,   // the disk is full (ENOSPC) or a write stopped short
  damaged,    // a store file contradicts its own format (short index, offset past the end, ...)
  bad_input,  // input that cannot be used (bad command line, unreadable value)
  cancelled,  // the user stopped the operation with ESC
  too_large,  // a data file would grow past the 2 GB its 32-bit offsets can address
};

// What was being done to the file when it failed.
enum class Operation : std::uint8_t {
  access,    // none of the below, or not known
  open,      // opening or creating it (also a directory, for syncing it)
  read,      // reading from it
  write,     // writing to it, a write that stopped short included
  truncate,  // cutting it to a length
  sync,      // making written data or a directory's renames durable
  rename,    // renaming it over another
  remove,    // deleting it
  stat,      // asking for its size, time or inode
  lock,      // taking its lock
};

class Status {
 public:
  Status() = default;
  // A failure whose wording needs no operation (damaged, bad_input, ...): it is
  // Operation::access, which the user reads as "Fehler beim Zugriff auf ...". The detail never
  // changes the wording: a failed call on a file names its operation with the overload below.
  static Status error(ErrorKind kind, std::string file, int sys_errno = 0, std::string detail = {});
  // A failed operation on the file.
  static Status error(ErrorKind kind, std::string file, int sys_errno, Operation operation,
                      std::string detail = {});

  bool ok() const { return kind_ == ErrorKind::ok; }
  ErrorKind kind() const { return kind_; }
  Operation operation() const { return operation_; }
  const std::string& file() const { return file_; }
  int sys_errno() const { return errno_; }
  const std::string& detail() const { return detail_; }

  // A short English description for logs and test failures (not shown to users).
  std::string to_string() const;

 private:
  ErrorKind kind_ = ErrorKind::ok;
  Operation operation_ = Operation::access;
  std::string file_;
  int errno_ = 0;
  std::string detail_;
};

// Keeps the first failure of a sequence of operations (the later ones are mostly its echo).
inline void keep_first(Status& kept, const Status& s) {
  if (kept.ok() && !s.ok()) kept = s;
}

}  // namespace dn
