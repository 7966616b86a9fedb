/*
 * Tests InstanceLock, which lets one holder at a time own a lock file, whether the rival is
 * another object in the same process or another process. Also tests default_lock_path, which picks
 * the lock file's directory from XDG_RUNTIME_DIR.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "support/temp_dir.h"

namespace dn {
namespace {

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  test::TempDir dir;
  const std::string path = dir.file("KESTRAVU.lock");
  InstanceLock first(path);
  ASSERT_TRUE(first.acquire().ok());
  EXPECT_TRUE(first.acquire().ok());  // taking it again is harmless
  {
    InstanceLock second(path);
    // A second object on the same path is busy, not an error, and holds nothing.
    EXPECT_EQ(second.acquire().kind(), ErrorKind::busy);
    EXPECT_FALSE(second.held());
  }
  EXPECT_TRUE(first.held());  // the refused attempt did not disturb the holder
  InstanceLock third(path);
  EXPECT_EQ(third.acquire().kind(), ErrorKind::busy);
  first.release();
  // Once its holder releases it, the lock can be taken by the object that was refused.
  EXPECT_TRUE(third.acquire().ok());
  {
    InstanceLock scoped(dir.file("OTHER.lock"));
    ASSERT_TRUE(scoped.acquire().ok());
  }
  InstanceLock after_scope(dir.file("OTHER.lock"));
  EXPECT_TRUE(after_scope.acquire().ok());  // the destructor released it
}

TEST(InstanceLock, AKilledHolderLeavesNoLockBehind) {
  test::TempDir dir;
  const std::string path = dir.file("KESTRAVU.lock");
  int ready[2];
  // The pipe lets the parent wait until the child reports whether it got the lock.
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceLock lock(path);
    char ok = lock.acquire().ok() ? 'y' : 'n';
    (void)!::write(ready[1], &ok, 1);
    // The child keeps the lock by never exiting; only the kill ends it.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  // Blocks until the child has written, so the check below runs while the child holds the lock.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(ok, 'y');

  InstanceLock mine(path);
  EXPECT_EQ(mine.acquire().kind(), ErrorKind::busy);
  ::kill(child, SIGKILL);
  int status = 0;
  // Reaping the child ensures it is gone before the lock is tried again.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(mine.acquire().ok());
}

TEST(InstanceLock, AnUnusableLockFileIsAnErrorNotABusyLock) {
  test::TempDir dir;
  InstanceLock missing_dir(dir.file("no-such-dir/KESTRAVU.lock"));
  // A lock file that cannot be created is an io error, so callers can tell it apart from a running
  // instance.
  EXPECT_EQ(missing_dir.acquire().kind(), ErrorKind::io);

  // A symbolic link planted in the lock's place is not followed.
  std::filesystem::create_symlink(dir.file("target"), dir.file("KESTRAVU.lock"));
  InstanceLock planted(dir.file("KESTRAVU.lock"));
  EXPECT_EQ(planted.acquire().kind(), ErrorKind::io);
  // The link's target was not created, so nothing was written through the link.
  EXPECT_FALSE(dir.exists("target"));
}

// Sets or removes an environment variable for one scope.
class ScopedEnv {
 public:
  // Saves the current value first, so the destructor can restore it or remove the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Stored as given, so the name must outlive the object; only string literals are passed here.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(InstanceLock, LivesInTheRuntimeDirectoryOrPerUserInTheTemporaryOne) {
  test::TempDir runtime;
  {
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().c_str());
    // An existing absolute runtime directory holds NAME.lock directly.
    EXPECT_EQ(default_lock_path("KESTRAVU"),
              (std::filesystem::path(runtime.path()) / "KESTRAVU.lock").string());
  }
  const std::string per_user = "KESTRAVU-" + std::to_string(::getuid()) + ".lock";
  // Unset, empty, relative and nonexistent runtime directories all fall back to a per-user name
  // carrying the uid, in the system temporary directory.
  for (const char* value :
       {static_cast<const char*>(nullptr), "", "relative/dir", "/no/such/runtime/dir"}) {
    ScopedEnv env("XDG_RUNTIME_DIR", value);
    std::filesystem::path path = default_lock_path("KESTRAVU");
    EXPECT_EQ(path.filename(), per_user) << (value ? value : "(unset)");
    EXPECT_EQ(path.parent_path(), std::filesystem::temp_directory_path())
        << (value ? value : "(unset)");
  }
}

}  // namespace
}  // namespace dn
