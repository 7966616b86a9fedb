// Crashes: a child process is killed with SIGKILL at a chosen write of an operation; the
// next start must find a consistent store (every entry leads to a record with its key, the
// store test reports nothing) that holds everything it held before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "import/article_import.h"
#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "stores/text_store.h"
#include "support/datanorm_input.h"
#include "support/fault_env.h"
#include "support/recording_host.h"
#include "support/store_content.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::FaultEnv;
using test::TempDir;

using Content = std::vector<std::string>;
using test::article_file;
using test::copy_dir;

void make_store(const std::string& dir) {
  test::make_store(dir, {.count = 30,
                         .first = 7000,
                         .step = 13,
                         .long_texts = true,
                         .remove_from = 0,
                         .removals = 10,
                         .text_removed = 3});
}
// Runs `op` in a forked child that kills itself at write-side call n; true when it was
// killed there, false when the operation got through first.
template <class Op>
bool killed_at(const std::string& dir, int n, Op op) {
  pid_t child = ::fork();
  if (child == 0) {
    FaultEnv env(posix_env());
    StoreSet stores(env, dir);
    if (!stores.open_stores().ok()) ::_exit(3);
    env.arm(n, FaultEnv::Fault::kill, false);
    ::_exit(op(stores) ? 0 : 1);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    return true;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return false;
}

TEST(Crash, ReorganisationKilledAtEachStepLeavesAWholeStore) {
  TempDir origin;
  make_store(origin.path());
  int problems = -1;
  const Content before = test::store_content(origin.path(), &problems);
  ASSERT_EQ(problems, 0);
  for (const bool articles : {true, false}) {
    int kills = 0;
    for (int n = 0;; ++n) {
      ASSERT_LT(n, 100);
      TempDir dir;
      copy_dir(origin.path(), dir.path());
      const bool killed = killed_at(dir.path(), n, [&](StoreSet& stores) {
        NullHost host;
        return (articles ? reorganise_articles(stores, host, false)
                         : reorganise_texts(stores, host, false))
                   .result == 1;
      });
      EXPECT_EQ(test::store_content(dir.path(), &problems), before) << "killed at write " << n;
      EXPECT_EQ(problems, 0) << "killed at write " << n;
      if (!killed) break;
      ++kills;
    }
    EXPECT_GE(kills, 5);  // the copy, its sync, the marker, both renames
  }
}

// The host of the unattended run that kills its process when the progress of the input
// read reaches `kill_at` percent (never when -1): a kill between two writes, while records
// are being taken.
class KillingHost final : public Host {
 public:
  explicit KillingHost(int kill_at) : kill_at_(kill_at) {}
  bool interactive() const override { return false; }
  void show_message(const std::string&, const std::string&, Icon) override {}
  bool ask_yes_no(const std::string&, const std::string&, Icon, bool) override { return true; }
  void show_counter(Counter, long) override {}
  void show_file_name(const std::string&) override {}
  void beep() override {}
  int percents = 0;  // how many percentages were drawn

 protected:
  bool on_progress(int percent) override {
    ++percents;
    if (percent == kill_at_) ::raise(SIGKILL);
    return false;
  }

 private:
  int kill_at_;
};

// Imports the file at `path` as the unattended run does; true when it was stored.
bool import_unattended(StoreSet& stores, Host& host, const std::string& path) {
  ImportState state;
  std::int16_t currency = 1;
  return import_articles(stores, host, state, currency, path, ArticleImportOptions{}).ok() &&
         state.result_code == kResultFinished;
}

// After an import of new articles was killed: the stores open undamaged, every entry leads
// to a record with its key, and they hold everything of `before` and nothing that is not in
// `after` (each index is the old or the new one).
void expect_old_content_kept(const std::string& dir, const Content& before, const Content& after,
                             const std::string& where) {
  {
    StoreSet stores(posix_env(), dir);
    ASSERT_TRUE(stores.open_stores().ok()) << where;
    EXPECT_TRUE(stores.damage().ok()) << where;
  }
  int problems = -1;
  const Content now = test::store_content(dir, &problems);
  EXPECT_EQ(problems, 0) << where;
  const std::set<std::string> have(now.begin(), now.end());
  const std::set<std::string> allowed(after.begin(), after.end());
  int lost = 0, strange = 0;
  for (const std::string& entry : before) lost += have.count(entry) == 0 ? 1 : 0;
  for (const std::string& entry : now) strange += allowed.count(entry) == 0 ? 1 : 0;
  EXPECT_EQ(lost, 0) << where;
  EXPECT_EQ(strange, 0) << where;
  EXPECT_EQ(have.size(), now.size()) << where << ": an entry twice";
}

// Imports `path` into the stores of `dir` as the unattended run does.
void import_into(const std::string& dir, const std::string& path) {
  StoreSet stores(posix_env(), dir);
  ASSERT_TRUE(stores.open_stores().ok());
  NullHost host;
  ASSERT_TRUE(import_unattended(stores, host, path));
}

// The import of `path` once, unkilled, on a copy of `origin`: its write-side calls into
// *writes and what it stores into *after (every entry readable).
void run_unkilled(const std::string& origin, const std::string& path, Host& host, int* writes,
                  Content* after) {
  TempDir dir;
  copy_dir(origin, dir.path());
  FaultEnv env(posix_env());
  StoreSet stores(env, dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  env.arm(-1, FaultEnv::Fault::kill, false);
  ASSERT_TRUE(import_unattended(stores, host, path));
  *writes = env.calls();
  int problems = -1;
  *after = test::store_content(dir.path(), &problems);
  ASSERT_EQ(problems, 0);
}

TEST(Crash, ArticleImportThatAddsKilledAnywhereKeepsTheOldArticles) {
  TempDir origin;
  TempDir input;
  input.write("FIRST.001", article_file(10000, 200));
  input.write("SECOND.001", article_file(20000, 300));
  import_into(origin.path(), input.file("FIRST.001"));
  int problems = -1;
  const Content before = test::store_content(origin.path(), &problems);
  ASSERT_EQ(problems, 0);
  ASSERT_EQ(before.size(), 400u);  // articles and their texts

  // The run once, unkilled: what it stores, its write-side calls and its progress steps.
  int writes = 0;
  Content after;
  KillingHost unkilled(-1);
  run_unkilled(origin.path(), input.file("SECOND.001"), unkilled, &writes, &after);
  ASSERT_EQ(after.size(), 1000u);
  const int percents = unkilled.percents;
  // Appended records are collected and the indexes written once at the end, so a run has
  // few write-side calls: the kills come at each of them, and at every fifth percent of
  // the input read in between.
  ASSERT_GE(writes, 8);
  ASSERT_GE(percents, 50);
  struct KillPoint {
    int write = -1;
    int percent = -1;
  };
  std::vector<KillPoint> points;
  for (int n = 0; n < writes; ++n) points.push_back({n, -1});
  for (int p = 5; p < 100; p += 5) points.push_back({-1, p});
  int kills = 0;
  for (const KillPoint& point : points) {
    const std::string where = point.write >= 0 ? "killed at write " + std::to_string(point.write)
                                               : "killed at " + std::to_string(point.percent) + "%";
    TempDir dir;
    copy_dir(origin.path(), dir.path());
    const bool killed = killed_at(dir.path(), point.write, [&](StoreSet& stores) {
      KillingHost host(point.percent);
      return import_unattended(stores, host, input.file("SECOND.001"));
    });
    EXPECT_TRUE(killed) << where;
    kills += killed ? 1 : 0;
    expect_old_content_kept(dir.path(), before, after, where);
    // Killed while the renamed article index was being made durable, the run has done its
    // work; any earlier kill leaves the old state, and the import run again stores it all.
    if (test::store_content(dir.path()) == after) continue;
    import_into(dir.path(), input.file("SECOND.001"));
    EXPECT_EQ(test::store_content(dir.path()), after) << where << ", then imported again";
  }
  EXPECT_GE(kills, 20);
}

// A set whose first file deletes every article and text and whose second adds new ones:
// the emptied stores start their data files anew, and the emptied index files are written
// before the data files are cut. A kill at any write leaves no entry without its record.
TEST(Crash, ImportThatEmptiesAndRefillsTheStoresKilledAnywhereLeavesWholeStores) {
  TempDir origin;
  TempDir input;
  input.write("FIRST.001", article_file(10000, 3));
  std::string removals = test::header_line("04EUR");
  for (int n = 10000; n < 10003; ++n) {
    removals += "D;L;" + std::to_string(n) + ";\r\nA;L;" + std::to_string(n) + ";\r\n";
  }
  input.write("SET.001", removals);
  input.write("SET.002", article_file(20000, 2));
  import_into(origin.path(), input.file("FIRST.001"));
  int problems = -1;
  const Content before = test::store_content(origin.path(), &problems);
  ASSERT_EQ(before.size(), 6u);

  int writes = 0;
  Content after;
  NullHost unkilled;
  run_unkilled(origin.path(), input.file("SET"), unkilled, &writes, &after);
  ASSERT_EQ(after.size(), 4u);
  std::set<std::string> allowed(before.begin(), before.end());
  allowed.insert(after.begin(), after.end());
  int kills = 0;
  for (int n = 0; n < writes; ++n) {
    const std::string where = "killed at write " + std::to_string(n);
    TempDir dir;
    copy_dir(origin.path(), dir.path());
    const bool killed = killed_at(dir.path(), n, [&](StoreSet& stores) {
      NullHost host;
      return import_unattended(stores, host, input.file("SET"));
    });
    kills += killed ? 1 : 0;
    const Content now = test::store_content(dir.path(), &problems);
    EXPECT_EQ(problems, 0) << where;
    for (const std::string& entry : now)
      EXPECT_EQ(allowed.count(entry), 1u) << where << ": " << entry;
  }
  EXPECT_GE(kills, 6);  // at least: each emptied index, each cut, each final index
}

// Starts the built program in `data_dir` with `args`, as a script on a server would (no
// display, no input), and returns its process id.
pid_t start_program(const std::string& data_dir, const std::string& runtime_dir,
                    const std::vector<std::string>& args) {
  const std::string runtime = "XDG_RUNTIME_DIR=" + runtime_dir;
  const std::string home = "HOME=" + runtime_dir;
  std::vector<const char*> env{"PATH=/usr/bin:/bin", runtime.c_str(), home.c_str(), nullptr};
  std::vector<const char*> argv{DATANORM_EXE};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(data_dir.c_str()) != 0) ::_exit(120);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(argv[0], const_cast<char* const*>(argv.data()), const_cast<char* const*>(env.data()));
    ::_exit(121);
  }
  return child;
}

TEST(Crash, ProgramKilledDuringAnImportKeepsTheOldArticles) {
  TempDir origin;
  TempDir input;
  TempDir runtime;
  input.write("FIRST.001", article_file(10000, 100));
  {
    StoreSet stores(posix_env(), origin.path());
    ASSERT_TRUE(stores.open_stores().ok());
    NullHost host;
    ASSERT_TRUE(import_unattended(stores, host, input.file("FIRST.001")));
  }
  const Content before = test::store_content(origin.path());
  ASSERT_EQ(before.size(), 200u);
  // What a whole import of the large delivery stores, for the check after each kill.
  const std::string large = article_file(100000, 40000);
  // The kills come at fractions of the time an unkilled run takes, wherever that is.
  Content after;
  std::chrono::steady_clock::duration whole{};
  {
    TempDir dir;
    copy_dir(origin.path(), dir.path());
    dir.write("DATANORM.001", large);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = start_program(dir.path(), runtime.path(), {"3", "DATANORM.001"});
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    whole = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    after = test::store_content(dir.path());
    ASSERT_EQ(after.size(), before.size() + 80000u);
  }
  int kills = 0;
  for (const int tenths : {1, 2, 4, 6, 8, 9}) {
    const auto delay = whole * tenths / 10;
    const std::string where =
        "killed after " +
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
        " us";
    TempDir dir;
    copy_dir(origin.path(), dir.path());
    dir.write("DATANORM.001", large);
    const pid_t child = start_program(dir.path(), runtime.path(), {"3", "DATANORM.001"});
    ASSERT_GT(child, 0);
    std::this_thread::sleep_for(delay);
    // A run that has already ended is not killed: it must have stored everything.
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == 0) {
      ::kill(child, SIGKILL);
      ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    if (WIFSIGNALED(status)) {
      ++kills;
      expect_old_content_kept(dir.path(), before, after, where);
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
      EXPECT_EQ(test::store_content(dir.path()), after) << where;
    }
  }
  if (kills == 0) GTEST_SKIP() << "every import ended before its kill";
}

}  // namespace
}  // namespace dn