// Data before index: every run that writes an index file makes the data file's new bytes
// durable first, once per file, so that after a power cut no durable index names a record
// that never reached the disk; and a data file that cannot be made durable ends the run
// with the index files as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include "import/article_import.h"
#include "import/discount_import.h"
#include "import/group_import.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "support/recording_host.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::RecordingHost;
using test::TempDir;

std::string base_name(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// Records "sync NAME" for every file sync and "rename FROM TO" for every rename, in order;
// the sync of one file, or of the directory, can be made to fail.
class DurabilityLog final : public EnvWrapper {
 public:
  DurabilityLog() : EnvWrapper(posix_env()) {}
  std::string failing_sync;  // the file whose sync fails with EIO
  bool failing_dir_sync = false;

  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    Status s = EnvWrapper::open_file(path, mode, out);
    if (s.ok()) *out = std::make_unique<Logged>(std::move(*out), *this);
    return s;
  }
  Status rename_file(const std::string& from, const std::string& to) override {
    note("rename " + base_name(from) + " " + base_name(to));
    return EnvWrapper::rename_file(from, to);
  }
  Status sync_dir(const std::string& dir) override {
    if (failing_dir_sync) return Status::error(ErrorKind::io, dir, EIO, Operation::sync);
    return EnvWrapper::sync_dir(dir);
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  void note(const std::string& call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
  }
  class Logged final : public FileWrapper {
   public:
    Logged(std::unique_ptr<File> f, DurabilityLog& log) : FileWrapper(std::move(f)), log_(log) {}
    Status sync() override {
      const std::string name = base_name(path());
      log_.note("sync " + name);
      if (name == log_.failing_sync)
        return Status::error(ErrorKind::io, path(), EIO, Operation::sync);
      return FileWrapper::sync();
    }

   private:
    DurabilityLog& log_;
  };
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

constexpr const char* kArticles =
    "A;N;100;;Kabel NYM 3x1,5;;1;0;m;120;R1;;;\r\n"
    "D;N;100;1;F;;Erste Zeile;2;F;;Zweite Zeile;\r\n"
    "A;N;200;;Schalter;;1;0;Stck;450;R1;;;\r\n"
    "T;N;77;1;;Textbaustein;\r\n";

TEST(Durability, EachDataFileIsSyncedOnceBeforeTheIndexThatNamesItsRecords) {
  using Op = Status (*)(StoreSet&, Host&, ImportState&, const TempDir&);
  struct Run {
    const char* name;
    std::vector<std::pair<const char*, const char*>> pairs;  // data file, the index naming it
    bool interactive;  // from the dialog: the discount groups replace the stored ones
    Op run;
  } runs[] = {
      {"article import of a numbered set",
       {{"TEXT.DAT", "TEXT.IDX"}, {"ARTIKEL.DAT", "ARTIKEL.IDX"}},
       false,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& d) {
         std::int16_t currency = 1;
         return import_articles(s, h, st, currency, d.file("DATANORM"), {});
       }},
      {"product-group import",
       {{"WARENGR.DAT", "WARENGR.IDX"}},
       false,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& d) {
         return import_product_groups(s, h, st, d.file("DATANORM.WRG"));
       }},
      {"discount-group import, unattended",
       {{"RABATT.DAT", "RABATT.IDX"}},
       false,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& d) {
         return import_discount_groups(s, h, st, d.file("DATANORM.RAB"));
       }},
      // From the dialog the groups go to the copy that replaces the store.
      {"discount-group import from the dialog",
       {{"A.DAT", "A.IDX"}},
       true,
       [](StoreSet& s, Host& h, ImportState& st, const TempDir& d) {
         return import_discount_groups(s, h, st, d.file("DATANORM.RAB"));
       }},
      {"new article by hand",
       {{"ARTIKEL.DAT", "ARTIKEL.IDX"}},
       true,
       [](StoreSet& s, Host&, ImportState&, const TempDir&) {
         s.articles().set_article_index_in_memory(false);
         ArticleRecord r;
         r.set_text(article_field::number, "300");
         std::int32_t pos = 0;
         return s.articles().article_write(r, &pos, true);
       }},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    TempDir dir;
    dir.write("DATANORM.001", kArticles);
    dir.write("DATANORM.002", "A;N;300;;Dose;;1;0;Stck;99;R1;;;\r\nT;N;78;1;;Noch einer;\r\n");
    dir.write("DATANORM.WRG", "S;N;1;Hauptgruppe;\r\nS;N;1;;10;Gruppe zehn;\r\n");
    dir.write("DATANORM.RAB", "R;N;R1;1;700;Rabatt;\r\n");
    DurabilityLog env;
    {
      StoreSet stores(env, dir.path());
      ASSERT_TRUE(stores.open_stores().ok());
      RecordingHost host;
      host.is_interactive = run.interactive;
      ImportState state;
      ASSERT_TRUE(run.run(stores, host, state, dir).ok());
    }
    const std::vector<std::string> calls = env.calls();
    for (const auto& [data, index] : run.pairs) {
      const std::string sync = std::string("sync ") + data;
      const std::string rename = std::string("rename ") + index + ".tmp " + index;
      EXPECT_EQ(std::count(calls.begin(), calls.end(), sync), 1) << data;
      const auto synced = std::find(calls.begin(), calls.end(), sync);
      const auto renamed = std::find(calls.begin(), calls.end(), rename);
      ASSERT_NE(renamed, calls.end()) << rename;
      EXPECT_LT(synced, renamed) << data;
    }
  }
}

// A sync that fails: of TEXT.DAT before TEXT.IDX is written, or of the directory once
// TEXT.IDX was renamed into place. The import ends with result code 2 and says why; the
// article index, written after the text index, stays as it was, and so does TEXT.IDX when
// its data could not be made durable.
TEST(Durability, ASyncThatFailsEndsTheImport) {
  for (const bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "directory" : "TEXT.DAT");
    TempDir dir;
    dir.write("DATANORM.001", kArticles);
    DurabilityLog env;
    StoreSet stores(env, dir.path());
    ASSERT_TRUE(stores.open_stores().ok());
    const std::string text_index = dir.read("TEXT.IDX");
    const std::string article_index = dir.read("ARTIKEL.IDX");
    if (directory) {
      env.failing_dir_sync = true;
    } else {
      env.failing_sync = "TEXT.DAT";
    }
    RecordingHost host;
    ImportState state;
    std::int16_t currency = 1;
    ArticleImportOptions options;
    options.interactive = true;
    const Status s =
        import_articles(stores, host, state, currency, dir.file("DATANORM.001"), options);
    EXPECT_EQ(s.operation(), Operation::sync);
    EXPECT_EQ(state.result_code, kResultNotRead);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Fehler beim Zugriff auf " +
                                         (directory ? dir.path() : dir.file("TEXT.DAT")) +
                                         ": Ein-/Ausgabefehler des Datentr\u00e4gers.");
    EXPECT_EQ(dir.read("TEXT.IDX") == text_index, !directory);
    EXPECT_EQ(dir.read("ARTIKEL.IDX"), article_index);
  }
}

}  // namespace
}  // namespace dn
