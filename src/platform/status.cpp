/*
 * Builds Status values and turns them into one English line for logs. The overload with an
 * operation reuses the plain one and only adds the operation. to_string indexes two name tables by
 * the enum values, so both tables must keep the order of ErrorKind and Operation.
 */
#include "platform/status.h"

#include <cstring>

namespace dn {

Status Status::error(ErrorKind kind, std::string file, int sys_errno, std::string detail) {
  Status s;
  s.kind_ = kind;
  s.file_ = std::move(file);
  s.errno_ = sys_errno;
  s.detail_ = std::move(detail);
  return s;
}

Status Status::error(ErrorKind kind, std::string file, int sys_errno, Operation operation,
                     std::string detail) {
  Status s = error(kind, std::move(file), sys_errno, std::move(detail));
  s.operation_ = operation;
  return s;
}

std::string Status::to_string() const {
  static const char* const names[] = {"ok",      "not found", "busy",      "I/O error", "no space",
                                      "damaged", "bad input", "cancelled", "too large"};
  static const char* const operations[] = {"",     "open",   "read",   "write", "truncate",
                                           "sync", "rename", "remove", "stat",  "lock"};
  // Example: kind no_space, operation write and file "A.DAT" give "no space (write): A.DAT",
  // followed by the strerror text in parentheses when an errno is set and " - " detail when a
  // detail is present.
  std::string out = names[static_cast<int>(kind_)];
  if (operation_ != Operation::access)
    out += std::string(" (") + operations[static_cast<int>(operation_)] + ")";
  if (!file_.empty()) out += ": " + file_;
  if (errno_ != 0) out += std::string(" (") + std::strerror(errno_) + ")";
  if (!detail_.empty()) out += " - " + detail_;
  return out;
}

}  // namespace dn
