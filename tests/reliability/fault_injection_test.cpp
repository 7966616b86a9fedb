// Writes that fail at every point of an operation (short write, full disk, I/O error; once
// or from then on): the operation reports the failure, the user is told in German, and the
// stores hold the old or the new state, never a mix.
#include <gtest/gtest.h>

#include <filesystem>

#include "browse/export.h"
#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "support/fault_env.h"
#include "support/recording_host.h"
#include "support/store_content.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::FaultEnv;
using test::RecordingHost;
using test::TempDir;
using Fault = FaultEnv::Fault;

using Content = std::vector<std::string>;
using test::copy_dir;

// A store of 40 articles, a removed one and a changed one (dead space for the reorganisation).
void make_store(const std::string& dir) {
  StoreSet stores(posix_env(), dir);
  ASSERT_TRUE(stores.open_stores().ok());
  ArticleStore& a = stores.articles();
  for (int i = 0; i < 40; ++i) {
    ArticleRecord r;
    r.set_text(article_field::number, std::to_string(5000 - i * 7));
    r.set_text(article_field::type, "Typ " + std::to_string(i));
    std::int32_t pos = 0;
    ASSERT_TRUE(a.article_write(r, &pos, true).ok());
  }
  ASSERT_TRUE(a.article_remove(3).ok());
  ASSERT_TRUE(a.article_flush_index().ok());
}

// Runs `op` in a fresh copy of `origin` with call n failing, for every n until the
// operation gets through, for each fault and both kinds; `check` looks at every failed run.
template <class Op, class Check>
void fault_loop(const std::string& origin, Op op, Check check) {
  for (Fault fault : {Fault::short_write, Fault::no_space, Fault::io}) {
    for (bool persistent : {false, true}) {
      for (int n = 0;; ++n) {
        ASSERT_LT(n, 200) << "the operation never got through";
        TempDir dir;
        copy_dir(origin, dir.path());
        FaultEnv env(posix_env());
        bool ok = false;
        {
          StoreSet stores(env, dir.path());
          ASSERT_TRUE(stores.open_stores().ok());
          env.arm(n, fault, persistent);
          ok = op(stores, dir);
          env.disarm();
        }
        if (!env.failed()) {
          EXPECT_TRUE(ok);
          break;
        }
        check(ok, dir);
      }
    }
  }
}

TEST(FaultInjection, HandEditsKeepTheOldOrTheNewState) {
  TempDir origin;
  make_store(origin.path());
  const Content before = test::store_content(origin.path());
  Content after = before;
  after.erase(after.begin());  // the first article gets a new number and moves to the end
  after.insert(after.begin() + 39 - 1, "9999|neu");
  fault_loop(
      origin.path(),
      [](StoreSet& stores, TempDir&) {
        ArticleStore& a = stores.articles();
        a.set_article_index_in_memory(false);  // hand edits work in file mode
        ArticleRecord r;
        r.set_text(article_field::number, "9999");
        r.set_text(article_field::type, "neu");
        std::int32_t pos = 0;
        return a.article_write(r, &pos, false).ok();
      },
      [&](bool ok, TempDir& dir) {
        EXPECT_FALSE(ok);
        const Content now = test::store_content(dir.path());
        EXPECT_TRUE(now == before || now == after);
      });
}

TEST(FaultInjection, ExportTellsTheUserAndFails) {
  TempDir origin;
  make_store(origin.path());
  fault_loop(
      origin.path(),
      [](StoreSet& stores, TempDir& dir) {
        RecordingHost host;
        ArticleRecord all;
        all.set_text(article_field::number, "#KORDALIN");
        ExportResult r = export_selection(stores, all, PriceSettings{}, dir.file("x.txt"), host);
        if (!r.failure.ok()) {
          EXPECT_EQ(host.messages.size(), 1u);
          EXPECT_EQ(host.messages.at(0).text.rfind("Fehler beim Schreiben der Exportdatei !", 0),
                    0u);
        }
        return r.failure.ok();
      },
      [](bool ok, TempDir&) { EXPECT_FALSE(ok); });
}

TEST(FaultInjection, ReorganisationKeepsTheStoreWhole) {
  TempDir origin;
  make_store(origin.path());
  const Content before = test::store_content(origin.path());
  fault_loop(
      origin.path(),
      [](StoreSet& stores, TempDir&) {
        RecordingHost host;
        ReorganiseResult r = reorganise_articles(stores, host, false);
        if (r.result != 1) {
          EXPECT_FALSE(host.messages.empty());
        }
        return r.result == 1;
      },
      [&](bool ok, TempDir& dir) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(test::store_content(dir.path()) == before);
        StoreSet stores(posix_env(), dir.path());
        ASSERT_TRUE(stores.open_stores().ok());
        RecordingHost host;
        EXPECT_EQ(test_stores(stores, host).problems, 0);
      });
}

}  // namespace
}  // namespace dn
