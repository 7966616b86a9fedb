#include "stores/keyed_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "stores/records.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

// Bulk work keeps appended and rewritten records in memory: reads in between must see the
// newest bytes, and the file must end up as if every write had gone straight to it.
TEST(KeyedStore, BulkWritesReadBackAndLandAsWritten) {
  test::TempDir dir;
  KeyedStore store(
      posix_env(), dir.path(),
      StoreLayout{kArticleIndex, kArticleData, kArticleEntrySize, kArticleKeySize, false});
  ASSERT_TRUE(store.create_or_open().ok());
  std::string model(200000, 'x');
  ASSERT_TRUE(store.write_data(0, model.data(), model.size()).ok());
  store.begin_bulk();
  std::mt19937 rng(9);
  for (int i = 0; i < 3000; ++i) {
    const std::size_t n = 1 + rng() % 400;
    // Mostly in place, sometimes appended behind the end, sometimes overlapping.
    std::size_t at = rng() % (model.size() + 100);
    std::string bytes(n, static_cast<char>('a' + i % 26));
    ASSERT_TRUE(store.write_data(static_cast<std::int64_t>(at), bytes.data(), n).ok());
    if (at + n > model.size()) model.resize(at + n, '\0');
    model.replace(at, n, bytes);
    if (i % 50 == 0) {
      const std::size_t from = rng() % model.size();
      const std::size_t len = std::min<std::size_t>(1 + rng() % 2000, model.size() - from);
      std::string got(len, '?');
      ASSERT_TRUE(store.read_data(static_cast<std::int64_t>(from), got.data(), len).ok());
      const std::string want = model.substr(from, len);
      std::size_t first = 0;
      while (first < len && got[first] == want[first]) ++first;
      ASSERT_EQ(first, len) << "read at " << from << " after write " << i;
    }
  }
  ASSERT_TRUE(store.end_bulk().ok());
  EXPECT_TRUE(dir.read(kArticleData) == model);
}

// Blocks of appended records are written behind the work: records still in flight are read
// and rewritten meanwhile, and the file ends up as if every write had gone straight to it.
TEST(KeyedStore, AppendsWrittenBehindReadBackAndLandAsWritten) {
  ASSERT_TRUE(posix_env().concurrent_calls());
  test::TempDir dir;
  KeyedStore store(
      posix_env(), dir.path(),
      StoreLayout{kArticleIndex, kArticleData, kArticleEntrySize, kArticleKeySize, false});
  ASSERT_TRUE(store.create_or_open().ok());
  store.begin_bulk();
  std::string model;
  std::mt19937 rng(5);
  constexpr std::size_t kRecord = 302;
  for (int i = 0; model.size() < (30u << 20); ++i) {
    std::string record(kRecord, static_cast<char>('a' + i % 26));
    std::memcpy(record.data(), &i, sizeof i);
    ASSERT_TRUE(
        store.write_data(static_cast<std::int64_t>(model.size()), record.data(), kRecord).ok());
    model += record;
    if (i % 7 == 0) {
      // A record a little or far behind: pending, in flight or on disk.
      const std::size_t records = model.size() / kRecord;
      const std::size_t back = rng() % 2 ? rng() % 40000 : rng() % records;
      const std::size_t at = (records - 1 - std::min(back, records - 1)) * kRecord;
      std::string got(kRecord, '?');
      ASSERT_TRUE(store.read_data(static_cast<std::int64_t>(at), got.data(), kRecord).ok());
      ASSERT_TRUE(got == model.substr(at, kRecord)) << "record at " << at;
      got[200] = static_cast<char>(i);
      ASSERT_TRUE(store.write_data(static_cast<std::int64_t>(at), got.data(), kRecord).ok());
      model.replace(at, kRecord, got);
    }
  }
  ASSERT_TRUE(store.end_bulk().ok());
  EXPECT_TRUE(dir.read(kArticleData) == model);
}

// A data file that runs full behind some offset, in an Env that lets it be written behind.
class FullDiskBehind final : public EnvWrapper {
 public:
  explicit FullDiskBehind(std::int64_t limit) : EnvWrapper(posix_env()), limit_(limit) {}
  bool concurrent_calls() const override { return true; }
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    Status s = EnvWrapper::open_file(path, mode, out);
    if (s.ok() && path.ends_with(kArticleData))
      *out = std::make_unique<LimitedFile>(std::move(*out), limit_);
    return s;
  }

 private:
  class LimitedFile final : public FileWrapper {
   public:
    LimitedFile(std::unique_ptr<File> f, std::int64_t limit)
        : FileWrapper(std::move(f)), limit_(limit) {}
    Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
      if (offset + static_cast<std::int64_t>(n) > limit_)
        return Status::error(ErrorKind::no_space, path(), ENOSPC, "write");
      return FileWrapper::write_at(offset, buf, n);
    }

   private:
    std::int64_t limit_;
  };
  std::int64_t limit_;
};

// A block that fails while written behind fails the store's next use of the data file and
// leaves the index file alone: nothing names the records that were lost.
TEST(KeyedStore, AFailedWriteBehindIsReportedAndNoIndexNamesItsRecords) {
  test::TempDir dir;
  FullDiskBehind env(12 << 20);
  KeyedStore store(
      env, dir.path(),
      StoreLayout{kArticleIndex, kArticleData, kArticleEntrySize, kArticleKeySize, false});
  ASSERT_TRUE(store.create_or_open().ok());
  const std::string index_before = dir.read(kArticleIndex);
  store.set_in_memory(true);
  store.begin_bulk();
  Status failed;
  char record[302] = {};
  for (int i = 0; i < 100000 && failed.ok(); ++i) {
    std::snprintf(record, 16, "%09d", i);
    std::int32_t pos = 0;
    failed = store.insert(record, record, sizeof record, nullptr, 0, &pos);
  }
  if (failed.ok()) failed = store.end_bulk();
  if (failed.ok()) failed = store.flush_index();
  EXPECT_EQ(failed.kind(), ErrorKind::no_space) << failed.to_string();
  EXPECT_EQ(dir.read(kArticleIndex), index_before);
  EXPECT_LE(dir.read(kArticleData).size(), 12u << 20);
}

}  // namespace
}  // namespace dn
