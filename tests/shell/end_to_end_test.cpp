// Runs the built program the way a script on a server would: in a data directory, with no
// display and no Qt platform named in its environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/instance_lock.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

struct Outcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class EndToEnd : public ::testing::Test {
 protected:
  // Starts DATANORM_EXE with `args` in the data directory and waits for it.
  Outcome run(const std::vector<std::string>& args) {
    const std::string out_path = scratch_.file("stdout");
    const std::string err_path = scratch_.file("stderr");
    const std::string runtime = "XDG_RUNTIME_DIR=" + runtime_.path();
    const std::string home = "HOME=" + scratch_.path();
    std::vector<const char*> env{"PATH=/usr/bin:/bin", runtime.c_str(), home.c_str(), nullptr};
    std::vector<const char*> argv{DATANORM_EXE};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child == 0) {
      int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int in = ::open("/dev/null", O_RDONLY);
      if (out < 0 || err < 0 || in < 0 || ::chdir(data_.path().c_str()) != 0) ::_exit(120);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execve(argv[0], const_cast<char* const*>(argv.data()),
               const_cast<char* const*>(env.data()));
      ::_exit(121);
    }
    Outcome outcome;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
      outcome.exit_code = WEXITSTATUS(status);
    }
    outcome.out = scratch_.read("stdout");
    outcome.err = scratch_.read("stderr");
    return outcome;
  }

  test::TempDir data_;
  test::TempDir runtime_;
  test::TempDir scratch_;
};

TEST_F(EndToEnd, ACommandLineThatNamesNoImportEndsQuietlyWithoutADisplay) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"7", "x"}, {"3"}, {"abc"}, {"0", "A.DAT"}}) {
    Outcome o = run(args);
    EXPECT_EQ(o.exit_code, 0) << args[0];
    EXPECT_EQ(o.out, "") << args[0];
    EXPECT_EQ(o.err, "") << args[0];
  }
  EXPECT_TRUE(std::filesystem::is_empty(data_.path()));
}

TEST_F(EndToEnd, ASecondInstanceEndsAtOnceAndCreatesNothing) {
  // The lock file the program finds through its XDG_RUNTIME_DIR.
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const bool had_runtime = saved != nullptr;
  const std::string previous = had_runtime ? saved : "";
  ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
  InstanceLock first(default_lock_path(kInstanceLockName));
  if (had_runtime) {
    ::setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  ASSERT_TRUE(first.acquire().ok());
  Outcome o = run({"3", "ARTIKEL.001"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out + o.err, "");
  EXPECT_TRUE(std::filesystem::is_empty(data_.path()));
}

TEST_F(EndToEnd, AnArticleFileIsImportedWithoutADisplay) {
  data_.write("DATANORM.001", "A;N;4711;;Leuchte;;1;;Stck;10000;\r\nB;N;4711;Typ;\r\n");
  Outcome o = run({"3", "DATANORM.001"});
  EXPECT_EQ(o.exit_code, 0);
  EXPECT_EQ(o.out + o.err, "");
  const std::string idx = data_.read("ARTIKEL.IDX");
  ASSERT_EQ(idx.size(), 24u);
  EXPECT_EQ(test::read_le32(idx, 0), 0);
  EXPECT_EQ(idx.substr(4, 5), std::string("4711\0", 5));

  o = run({"3", "missing"});
  EXPECT_EQ(o.exit_code, 2);
  EXPECT_EQ(o.out + o.err, "");
}

}  // namespace
}  // namespace dn
