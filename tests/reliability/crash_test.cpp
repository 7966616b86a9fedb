// Crashes: a child process is killed with SIGKILL at a chosen write of an operation; the
// next start must find a consistent store (every entry leads to a record with its key, the
// store test reports nothing) that holds everything it held before.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "stores/text_store.h"
#include "support/fault_env.h"
#include "support/recording_host.h"
#include "support/store_content.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::FaultEnv;
using test::TempDir;

using Content = std::vector<std::string>;
using test::copy_dir;

void make_store(const std::string& dir) {
  StoreSet stores(posix_env(), dir);
  ASSERT_TRUE(stores.open_stores().ok());
  ArticleStore& a = stores.articles();
  TextStore& t = stores.texts();
  for (int i = 0; i < 30; ++i) {
    ArticleRecord r;
    r.set_text(article_field::number, std::to_string(7000 - i * 13));
    r.set_text(article_field::type, "Typ " + std::to_string(i));
    std::int32_t pos = 0;
    ASSERT_TRUE(a.article_write(r, &pos, true).ok());
    TextKey key;
    key.set('}', std::to_string(7000 - i * 13));
    const std::string body = "Text " + std::to_string(i);
    std::memcpy(t.text_block(), body.c_str(), body.size() + 1);
    key.set_body_length(static_cast<std::int16_t>(body.size() + 1));
    ASSERT_TRUE(t.text_write(key, &pos, true).ok());
  }
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(a.article_remove(i).ok());
  std::int32_t pos = 3;
  ASSERT_TRUE(t.text_remove(&pos).ok());
  ASSERT_TRUE(a.article_flush_index().ok());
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

}  // namespace
}  // namespace dn
