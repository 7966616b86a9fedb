// Writes that fail at every point of an operation (short write, full disk, I/O error; once
// or from then on), and reads that fail at every point: the operation reports the failure,
// the user is told in German, and the stores hold the old or the new state, never a mix.
// Each loop runs as the program runs with a single thread, and again with the threaded
// paths on: data files written in small blocks by their thread, inputs read ahead on one,
// the texts of an unattended article import stored behind on one.
//
// The loops print how many failures they injected in each mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "browse/export.h"
#include "import/article_import.h"
#include "import/discount_import.h"
#include "import/group_import.h"
#include "import/price_import.h"
#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/text_store.h"
#include "support/datanorm_input.h"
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

// A store of 40 articles and a removed one (dead space for the reorganisation).
void make_store(const std::string& dir) {
  test::make_store(dir, {.count = 40, .first = 5000, .step = 7, .remove_from = 3, .removals = 1});
}

// How a loop runs: the side whose calls fail, and whether the threaded paths are on.
struct Mode {
  const char* name;
  FaultEnv::Side side;
  bool threads;
};
constexpr Mode kModes[] = {{"writes", FaultEnv::Side::writes, false},
                           {"writes, threads", FaultEnv::Side::writes, true},
                           {"reads", FaultEnv::Side::reads, false},
                           {"reads, threads", FaultEnv::Side::reads, true}};

// The block size of the data files with the threaded paths on: small enough that the few
// records of these tests fill many blocks, each written by the data file's thread.
constexpr std::size_t kSmallBlock = 1024;

// Runs `op` in a fresh copy of `origin` with call n of the mode's side failing, for every
// n until the operation gets through, for each fault (reads: an I/O error) and both kinds;
// `check` looks at every failed run. Returns the number of failed runs and prints it.
template <class Op, class Check>
int fault_loop(const char* name, const Mode& mode, const std::string& origin, Op op, Check check) {
  int failures = 0;
  const bool reads = mode.side == FaultEnv::Side::reads;
  for (Fault fault : {Fault::short_write, Fault::no_space, Fault::io}) {
    if (reads && fault != Fault::io) continue;
    for (bool persistent : {false, true}) {
      for (int n = 0;; ++n) {
        if (n >= 400) {
          ADD_FAILURE() << "the operation never got through";
          return failures;
        }
        TempDir dir;
        copy_dir(origin, dir.path());
        FaultEnv env(posix_env(), mode.threads);
        bool ok = false;
        {
          StoreSet stores(env, dir.path());
          if (!stores.open_stores().ok()) {
            ADD_FAILURE() << "open_stores";
            return failures;
          }
          if (mode.threads) {
            for (KeyedStore* k : {&stores.articles().keyed(), &stores.texts().keyed(),
                                  &stores.groups().keyed(), &stores.discounts().keyed()})
              k->data_file().set_block_size(kSmallBlock);
          }
          env.arm(n, fault, persistent, mode.side);
          ok = op(stores, dir);
          env.disarm();
        }
        if (!env.failed()) {
          EXPECT_TRUE(ok);
          break;
        }
        ++failures;
        check(ok, dir);
      }
    }
  }
  std::printf("fault loop %s (%s): %d failures injected\n", name, mode.name, failures);
  return failures;
}

TEST(FaultInjection, HandEditsKeepTheOldOrTheNewState) {
  TempDir origin;
  make_store(origin.path());
  const Content before = test::store_content(origin.path());
  Content after = before;
  after.erase(after.begin());  // the first article gets a new number and moves to the end
  after.insert(after.begin() + 39 - 1, "9999|neu");
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    fault_loop(
        "hand edit", mode, origin.path(),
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
}

// A write that fails is told to the user at once; an article that cannot be read is left
// out and counted, for the caller to tell.
TEST(FaultInjection, ExportTellsTheUserAndFails) {
  TempDir origin;
  make_store(origin.path());
  std::string whole;  // the file of an export that gets through
  {
    StoreSet stores(posix_env(), origin.path());
    ASSERT_TRUE(stores.open_stores().ok());
    RecordingHost host;
    ArticleRecord all;
    all.set_text(article_field::number, "#KORDALIN");
    TempDir out;
    ASSERT_TRUE(
        export_selection(stores, all, PriceSettings{}, out.file("x.txt"), host).failure.ok());
    whole = out.read("x.txt");
  }
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    const bool reads = mode.side == FaultEnv::Side::reads;
    fault_loop(
        "export", mode, origin.path(),
        [](StoreSet& stores, TempDir& dir) {
          RecordingHost host;
          ArticleRecord all;
          all.set_text(article_field::number, "#KORDALIN");
          dir.write("x.txt", "vorher");
          ExportResult r = export_selection(stores, all, PriceSettings{}, dir.file("x.txt"), host);
          if (!r.failure.ok()) {
            EXPECT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages.at(0).text.rfind("Fehler beim Schreiben der Exportdatei !", 0),
                      0u);
          }
          return r.failure.ok() && r.unreadable == 0;
        },
        [&](bool ok, TempDir& dir) {
          EXPECT_FALSE(ok);
          // No half file: the file that was there stays, or the whole export took its place
          // and only making that durable failed; nothing is left beside it. (An article that
          // could not be read is left out of a whole file, and counted.)
          if (!reads) {
            const std::string now = dir.read("x.txt");
            EXPECT_TRUE(now == "vorher" || now == whole) << now.substr(0, 80);
          }
          EXPECT_FALSE(dir.exists("x.txt.tmp"));
        });
  }
}

TEST(FaultInjection, DeletingAllDataLeavesEveryStoreWholeOrEmpty) {
  TempDir origin;
  make_store(origin.path());
  const Content before = test::store_content(origin.path());
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    fault_loop(
        "deleting all data", mode, origin.path(),
        [](StoreSet& stores, TempDir&) { return stores.delete_all_data().ok(); },
        [&](bool ok, TempDir& dir) {
          EXPECT_FALSE(ok);
          const Content now = test::store_content(dir.path());
          EXPECT_TRUE(now == before || now.empty());
          StoreSet stores(posix_env(), dir.path());
          ASSERT_TRUE(stores.open_stores().ok());
          EXPECT_TRUE(stores.damage().ok());
          RecordingHost host;
          EXPECT_EQ(test_stores(stores, host).problems, 0);
        });
  }
}

TEST(FaultInjection, ReorganisationKeepsTheStoreWhole) {
  TempDir origin;
  make_store(origin.path());
  const Content before = test::store_content(origin.path());
  for (const Mode& mode : kModes) {
    SCOPED_TRACE(mode.name);
    fault_loop(
        "reorganisation", mode, origin.path(),
        [](StoreSet& stores, TempDir&) {
          RecordingHost host;
          ReorganiseResult r = reorganise_articles(stores, host, false);
          if (r.result != 1) {
            EXPECT_FALSE(host.messages.empty());
          }
          // Every article is kept: none may be dropped for a read that failed.
          EXPECT_EQ(r.dropped, 0);
          return r.result == 1;
        },
        [&](bool ok, TempDir& dir) {
          EXPECT_FALSE(ok);
          EXPECT_EQ(test::store_content(dir.path()), before);
          StoreSet stores(posix_env(), dir.path());
          ASSERT_TRUE(stores.open_stores().ok());
          RecordingHost host;
          EXPECT_EQ(test_stores(stores, host).problems, 0);
        });
  }
}

// Everything the four stores hold: the articles and texts (store_content.h), then every
// product group and every discount group in index order.
Content all_content(const std::string& dir) {
  Content c = test::store_content(dir);
  StoreSet stores(posix_env(), dir);
  EXPECT_TRUE(stores.open_stores().ok());
  GroupRecord g;
  for (std::int32_t p = 0; p <= stores.groups().group_last(); ++p) {
    EXPECT_TRUE(stores.groups().group_read(&g, p));
    c.push_back("G|" + std::string(g.key(), 14) + "|" + std::string(g.name()));
  }
  DiscountRecord d;
  for (std::int32_t p = 0; p <= stores.discounts().discount_last(); ++p) {
    EXPECT_TRUE(stores.discounts().discount_read(&d, p));
    c.push_back("R|" + std::string(d.group()) + "|" + std::to_string(d.kind()) + "|" +
                std::to_string(d.value()) + "|" + std::string(d.description()));
  }
  return c;
}

// "number|gross|net" of every article in index order.
Content prices(const std::string& dir) {
  StoreSet stores(posix_env(), dir);
  EXPECT_TRUE(stores.open_stores().ok());
  Content c;
  ArticleRecord r;
  for (std::int32_t p = 0; p <= stores.articles().article_last(); ++p) {
    EXPECT_TRUE(stores.articles().article_read(&r, p));
    c.push_back(std::string(r.number()) + "|" + std::to_string(r.gross_price()) + "|" +
                std::to_string(r.net_price()));
  }
  return c;
}

// An article file of `count` articles from number `first` on, each with a long text.
std::string article_file(int first, int count) {
  return test::article_file(first, count,
                            {.header = false,
                             .short_text2 = "",
                             .second_long_text_line = "zweite Zeile",
                             .discount_groups = true});
}

// Each import with writes or reads failing at every point: it ends with result code 2 and
// tells the user why in German (an unattended run keeps the reason for its last line); the
// stores hold what they held before, or all of the new state when only making the last
// index durable failed. Only the price import, which rewrites prices in place, may leave
// some prices new, each one whole.
TEST(FaultInjection, ImportsReportTheFailureAndKeepTheStores) {
  TempDir input;   // the files as they are
  TempDir padded;  // the same, long enough to be read on a thread of their own
  // Lines of a record type no import takes, behind the records: they make a file read by
  // the pipeline's thread and change nothing else.
  std::string padding;
  for (int i = 0; i < 6000; ++i) padding += "Z;" + std::string(100, 'z') + ";\r\n";
  auto write_input = [&](const std::string& name, const std::string& bytes) {
    input.write(name, bytes);
    padded.write(name, bytes + padding);
  };
  write_input("ALT.001", article_file(100, 20));
  write_input("NEU.001", article_file(500, 20));
  write_input("DATANORM.WRG", "S;N;1;Hauptgruppe;\r\nS;N;1;;10;Gruppe zehn;\r\nS;N;2;Neu;\r\n");
  write_input("DATANORM.RAB", "R;N;R7;1;700;Rabatt sieben;\r\nR;N;R8;2;800;Faktor;\r\n");
  std::string price_file;
  for (int n = 100; n < 120; n += 3)
    price_file += "P;A;" + std::to_string(n) + ";1;" + std::to_string(n * 10) + ";1;500;;;;;" +
                  std::to_string(n + 1) + ";2;" + std::to_string(n * 20) + ";;;;;;;\r\n";
  write_input("DATPREIS.001", price_file);

  TempDir origin;
  {
    StoreSet stores(posix_env(), origin.path());
    ASSERT_TRUE(stores.open_stores().ok());
    origin.write("START.WRG", "S;N;1;Alt;\r\nS;N;1;;10;Alt zehn;\r\n");
    origin.write("START.RAB", "R;N;R0;1;1000;Rabatt;\r\nR;N;R1;3;250;Zuschlag;\r\n");
    NullHost host;
    ImportState state;
    std::int16_t currency = 1;
    ASSERT_TRUE(import_product_groups(stores, host, state, origin.file("START.WRG")).ok());
    ASSERT_TRUE(import_discount_groups(stores, host, state, origin.file("START.RAB")).ok());
    ASSERT_TRUE(import_articles(stores, host, state, currency, input.file("ALT.001"), {}).ok());
    std::filesystem::remove(origin.file("START.WRG"));
    std::filesystem::remove(origin.file("START.RAB"));
  }
  const Content before = all_content(origin.path());
  const Content prices_before = prices(origin.path());
  ASSERT_EQ(before.size(), 40u + 2u + 2u);

  // What a failed run may leave besides the old content.
  enum class Kept {
    exactly,         // nothing: the run only adds, and its indexes are written at the end
    or_new,          // the whole new content instead (a replacement swapped in, see below)
    new_texts,       // long texts of new articles, without their articles (see below)
    prices_in_place  // prices rewritten in place before the failure, each one whole
  };
  using Run = Status (*)(StoreSet&, Host&, ImportState&, const TempDir&);
  const struct {
    const char* name;
    Kept kept;
    Run run;
    bool behind;  // with the threads on, run unattended: the texts are stored behind
  } imports[] = {
      // The text index is written before the article index: when the article index cannot
      // be written, the new texts stay, and no article names them. The import again stores
      // the articles.
      {"articles", Kept::new_texts,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& in) {
         std::int16_t currency = 1;
         ArticleImportOptions options;
         options.interactive = h.interactive();
         return import_articles(s, h, st, currency, in.file("NEU.001"), options);
       },
       true},
      {"prices", Kept::prices_in_place,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& in) {
         std::int16_t currency = 1;
         return import_prices(s, h, st, currency, in.file("DATPREIS.001"));
       },
       false},
      {"product groups", Kept::exactly,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& in) {
         return import_product_groups(s, h, st, in.file("DATANORM.WRG"));
       },
       false},
      // From the dialog the file replaces the groups: a failure once the complete copy is
      // being swapped in leaves the swap to be finished at the next start.
      {"discount groups", Kept::or_new,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& in) {
         return import_discount_groups(s, h, st, in.file("DATANORM.RAB"));
       },
       false},
  };
  for (const auto& import : imports) {
    for (const Mode& mode : kModes) {
      SCOPED_TRACE(std::string(import.name) + ", " + mode.name);
      const TempDir& files = mode.threads ? padded : input;
      const bool interactive = !(mode.threads && import.behind);
      Content after;  // what a run that gets through leaves
      {
        TempDir dir;
        copy_dir(origin.path(), dir.path());
        StoreSet stores(posix_env(), dir.path());
        ASSERT_TRUE(stores.open_stores().ok());
        RecordingHost host;
        host.is_interactive = interactive;
        ImportState state;
        ASSERT_TRUE(import.run(stores, host, state, files).ok());
        after = all_content(dir.path());
        if (import.kept == Kept::prices_in_place) {
          ASSERT_NE(prices(dir.path()), prices_before);
        } else {
          ASSERT_NE(after, before);
        }
      }
      const std::string loop_name = std::string(import.name) + " import";
      const int failures = fault_loop(
          loop_name.c_str(), mode, origin.path(),
          [&](StoreSet& stores, TempDir&) {
            RecordingHost host;
            host.is_interactive = interactive;
            ImportState state;
            const Status s = import.run(stores, host, state, files);
            if (s.ok() && state.result_code == kResultFinished) {
              EXPECT_TRUE(host.messages.empty());
              return true;
            }
            EXPECT_EQ(state.result_code, kResultNotRead);
            if (!interactive) {
              EXPECT_TRUE(host.messages.empty());
              EXPECT_FALSE(state.failure.ok());
            } else if (s.ok()) {
              // The input could not be read: the run keeps why, for the dialog to say.
              EXPECT_FALSE(state.failure.ok());
            } else {
              EXPECT_EQ(host.messages.size(), 1u);
              if (!host.messages.empty()) {
                // "Fehler beim Schreiben von FILE: ..." or "... Zugriff auf FILE: ...", by the
                // call that failed; the reason by the fault.
                const std::string why = s.kind() == ErrorKind::io
                                            ? ": Ein-/Ausgabefehler des Datentr\u00e4gers."
                                            : ": kein Platz mehr auf dem Datentr\u00e4ger.";
                const std::string& text = host.messages[0].text;
                EXPECT_EQ(text.rfind("Fehler beim ", 0), 0u) << text;
                EXPECT_NE(text.find(" " + s.file() + why), std::string::npos) << text;
                EXPECT_EQ(host.messages[0].icon, Icon::error);
              }
            }
            return false;
          },
          [&](bool ok, TempDir& dir) {
            EXPECT_FALSE(ok);
            int problems = -1;
            (void)test::store_content(dir.path(), &problems);
            EXPECT_EQ(problems, 0);
            const Content now = all_content(dir.path());
            // The last index in place, but its rename not made durable: all of the new state.
            if (import.kept != Kept::prices_in_place && now == after) return;
            switch (import.kept) {
              case Kept::exactly:
                EXPECT_EQ(now, before);
                break;
              case Kept::or_new:
                EXPECT_TRUE(now == before || now == after);
                break;
              case Kept::new_texts: {
                // The old entries in their order, with new texts of the file between them.
                Content old_only;
                for (const std::string& entry : now) {
                  if (std::find(before.begin(), before.end(), entry) != before.end()) {
                    old_only.push_back(entry);
                  } else {
                    EXPECT_EQ(entry.rfind("}5", 0), 0u) << entry;  // a text of article 5xx
                    EXPECT_NE(std::find(after.begin(), after.end(), entry), after.end()) << entry;
                  }
                }
                EXPECT_EQ(old_only, before);
                break;
              }
              case Kept::prices_in_place: {
                EXPECT_EQ(now, before);
                const Content p = prices(dir.path());
                ASSERT_EQ(p.size(), prices_before.size());
                for (std::size_t i = 0; i < p.size(); ++i) {
                  if (p[i] == prices_before[i]) continue;
                  // Only an article of the file has a new price.
                  const std::string number = p[i].substr(0, p[i].find('|'));
                  EXPECT_NE(price_file.find(";" + number + ";"), std::string::npos) << p[i];
                }
                break;
              }
            }
          });
      EXPECT_GT(failures, 0);
    }
  }
}

}  // namespace
}  // namespace dn

namespace dn {
namespace {

// The index rename of a swap fails: the files are mixed until the next start finishes the
// swap, so the running program must not work on them meanwhile.
class IndexRenameFails final : public EnvWrapper {
 public:
  using EnvWrapper::EnvWrapper;
  Status rename_file(const std::string& from, const std::string& to) override {
    if (to.ends_with("ARTIKEL.IDX") && from.ends_with("A.IDX"))
      return Status::error(ErrorKind::io, from, EIO, Operation::rename);
    return EnvWrapper::rename_file(from, to);
  }
};

TEST(FaultInjection, AHalfSwappedStoreIsShutUntilTheNextStart) {
  TempDir dir;
  make_store(dir.path());
  const Content before = test::store_content(dir.path());
  {
    IndexRenameFails env(posix_env());
    StoreSet stores(env, dir.path());
    ASSERT_TRUE(stores.open_stores().ok());
    RecordingHost host;
    EXPECT_EQ(reorganise_articles(stores, host, false).result, 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("beim n\u00e4chsten Start"), std::string::npos);
    ArticleRecord r;
    r.set_text(article_field::number, "1");
    std::int32_t pos = 0;
    EXPECT_FALSE(stores.articles().article_read(&r, 0));
    EXPECT_FALSE(stores.articles().article_write(r, &pos, true).ok());
  }
  EXPECT_EQ(test::store_content(dir.path()), before);
  EXPECT_FALSE(dir.exists("A.SWP"));
}

}  // namespace
}  // namespace dn
