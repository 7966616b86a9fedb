#include "stores/data_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "support/fault_env.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::TempDir;

// Bulk work keeps appended and rewritten bytes in memory: reads in between must see the
// newest bytes, and the file must end up as if every write had gone straight to it; with
// the default block, with blocks so small that many are written by the thread, and with
// such blocks where no thread can be started.
TEST(DataFile, BulkWritesReadBackAndLandAsWritten) {
  test::NoThreadEnv no_thread(posix_env());
  const struct {
    Env& env;
    std::size_t block;  // 0: the default
  } cases[] = {{posix_env(), 0}, {posix_env(), 4096}, {no_thread, 4096}};
  for (const auto& c : cases) {
    SCOPED_TRACE("block " + std::to_string(c.block) + (&c.env == &no_thread ? ", no thread" : ""));
    TempDir dir;
    dir.write("X.DAT", "");
    DataFile data(c.env, dir.file("X.DAT"));
    if (c.block != 0) data.set_block_size(c.block);
    std::string model(200000, 'x');
    ASSERT_TRUE(data.write(0, model.data(), model.size()).ok());
    data.begin_bulk();
    std::mt19937 rng(9);
    for (int i = 0; i < 3000; ++i) {
      const std::size_t n = 1 + rng() % 400;
      // Mostly in place, sometimes appended behind the end, sometimes overlapping.
      const std::size_t at = rng() % (model.size() + 100);
      const std::string bytes(n, static_cast<char>('a' + i % 26));
      ASSERT_TRUE(data.write(static_cast<std::int64_t>(at), bytes.data(), n).ok());
      if (at + n > model.size()) model.resize(at + n, '\0');
      model.replace(at, n, bytes);
      if (i % 50 == 0) {
        const std::size_t from = rng() % model.size();
        const std::size_t len = std::min<std::size_t>(1 + rng() % 2000, model.size() - from);
        std::string got(len, '?');
        ASSERT_TRUE(data.read(static_cast<std::int64_t>(from), got.data(), len).ok());
        ASSERT_SAME_BYTES(got, model.substr(from, len))
            << "read at " << from << " after write " << i;
      }
    }
    ASSERT_TRUE(data.end_bulk().ok());
    std::int64_t length = 0;
    ASSERT_TRUE(data.length(&length).ok());
    EXPECT_EQ(length, static_cast<std::int64_t>(model.size()));
    ASSERT_TRUE(data.close().ok());
    EXPECT_SAME_BYTES(dir.read("X.DAT"), model);
  }
}

// Blocks of appended records are written behind the work: records still in flight are read
// and rewritten meanwhile, and the file ends up as if every write had gone straight to it.
TEST(DataFile, AppendsWrittenBehindReadBackAndLandAsWritten) {
  ASSERT_TRUE(posix_env().concurrent_calls());
  TempDir dir;
  dir.write("X.DAT", "");
  DataFile data(posix_env(), dir.file("X.DAT"));
  data.begin_bulk();
  std::string model;
  std::mt19937 rng(5);
  constexpr std::size_t kRecord = 302;
  for (int i = 0; model.size() < (30u << 20); ++i) {
    std::string record(kRecord, static_cast<char>('a' + i % 26));
    std::memcpy(record.data(), &i, sizeof i);
    ASSERT_TRUE(data.write(static_cast<std::int64_t>(model.size()), record.data(), kRecord).ok());
    model += record;
    if (i % 7 == 0) {
      // A record a little or far behind: collected, in flight or on disk.
      const std::size_t records = model.size() / kRecord;
      const std::size_t back = rng() % 2 ? rng() % 40000 : rng() % records;
      const std::size_t at = (records - 1 - std::min(back, records - 1)) * kRecord;
      std::string got(kRecord, '?');
      ASSERT_TRUE(data.read(static_cast<std::int64_t>(at), got.data(), kRecord).ok());
      ASSERT_SAME_BYTES(got, model.substr(at, kRecord)) << "record at " << at;
      got[200] = static_cast<char>(i);
      ASSERT_TRUE(data.write(static_cast<std::int64_t>(at), got.data(), kRecord).ok());
      model.replace(at, kRecord, got);
    }
  }
  ASSERT_TRUE(data.end_bulk().ok());
  ASSERT_TRUE(data.close().ok());
  EXPECT_SAME_BYTES(dir.read("X.DAT"), model);
}

// Counts the reads of every file it opens.
class CountingEnv final : public EnvWrapper {
 public:
  CountingEnv() : EnvWrapper(posix_env()) {}
  int reads() const { return reads_; }
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    Status s = EnvWrapper::open_file(path, mode, out);
    if (s.ok()) *out = std::make_unique<Counted>(std::move(*out), reads_);
    return s;
  }

 private:
  class Counted final : public FileWrapper {
   public:
    Counted(std::unique_ptr<File> f, std::atomic<int>& reads)
        : FileWrapper(std::move(f)), reads_(reads) {}
    Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
      ++reads_;
      return FileWrapper::read_at(offset, buf, n, got);
    }

   private:
    std::atomic<int>& reads_;
  };
  std::atomic<int> reads_{0};
};

// The read window: a walk over ascending records reads the file in a few large pieces, a
// small file is read whole once, and reads that jump about go to the file one by one.
TEST(DataFile, AscendingWalksAndSmallFilesCostFewReads) {
  TempDir dir;
  constexpr std::size_t kRecord = 302;
  constexpr std::size_t kRecords = 20000;  // about 6 MB
  std::string bytes(kRecords * kRecord, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  dir.write("BIG.DAT", bytes);
  dir.write("SMALL.DAT", bytes.substr(0, 1000 * kRecord));
  const struct {
    const char* file;
    std::size_t records;
    std::size_t step;  // records from one read to the next; 0: backwards
    int most_reads;
  } walks[] = {
      {"BIG.DAT", kRecords, 1, 40},  // ~24 windows of up to 256 KB
      {"SMALL.DAT", 1000, 1, 1},     // read whole at the first read
      {"SMALL.DAT", 1000, 0, 1},     // in any order
      {"BIG.DAT", 200, 0, 200},      // backwards: one read each
  };
  for (const auto& w : walks) {
    SCOPED_TRACE(std::string(w.file) + " step " + std::to_string(w.step));
    CountingEnv env;
    DataFile data(env, dir.file(w.file), DataFile::Access::read);
    char record[kRecord];
    for (std::size_t k = 0; k < w.records; ++k) {
      const std::size_t i = w.step == 0 ? w.records - 1 - k : k * w.step;
      ASSERT_TRUE(data.read(static_cast<std::int64_t>(i * kRecord), record, kRecord).ok());
      ASSERT_EQ(std::memcmp(record, bytes.data() + i * kRecord, kRecord), 0) << "record " << i;
    }
    EXPECT_LE(env.reads(), w.most_reads);
  }
}

TEST(DataFile, ReadsPastTheEndAndWritesToAReadOnlyFileFail) {
  TempDir dir;
  dir.write("X.DAT", std::string(100, 'x'));
  DataFile data(posix_env(), dir.file("X.DAT"), DataFile::Access::read);
  char buf[10];
  std::size_t got = 0;
  ASSERT_TRUE(data.read_some(95, buf, sizeof buf, &got).ok());
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(data.read(95, buf, sizeof buf).kind(), ErrorKind::damaged);
  EXPECT_EQ(data.read(-1, buf, 1).kind(), ErrorKind::damaged);
  EXPECT_EQ(data.write(0, "y", 1).kind(), ErrorKind::io);
  EXPECT_EQ(data.discard().kind(), ErrorKind::io);
  EXPECT_EQ(dir.read("X.DAT"), std::string(100, 'x'));
  DataFile missing(posix_env(), dir.file("NONE.DAT"));
  EXPECT_EQ(missing.read(0, buf, 1).kind(), ErrorKind::not_found);
}

// A block that fails on the thread is reported by the next use that waits for it, and what
// was appended from that block on is given up: the file ends where the disk stopped it, and
// the bytes written in place before the failure are kept.
TEST(DataFile, AFailedBlockGivesUpWhatWasAppendedFromItOn) {
  TempDir dir;
  dir.write("X.DAT", std::string(1000, 'o'));
  test::FullDiskBehind env(50000);
  DataFile data(env, dir.file("X.DAT"));
  data.set_block_size(16384);
  data.begin_bulk();
  ASSERT_TRUE(data.write(10, "in place", 8).ok());
  Status failed;
  const std::string record(300, 'a');
  std::int64_t end = 1000;
  for (int i = 0; i < 1000 && failed.ok(); ++i, end += 300)
    failed = data.write(end, record.data(), record.size());
  if (failed.ok()) failed = data.end_bulk();
  EXPECT_EQ(failed.kind(), ErrorKind::no_space) << failed.to_string();
  std::int64_t length = 0;
  ASSERT_TRUE(data.length(&length).ok());
  EXPECT_LE(length, 50000);
  EXPECT_EQ((length - 1000) % 300, 0) << "whole records only";
  ASSERT_TRUE(data.close().ok());
  const std::string file = dir.read("X.DAT");
  EXPECT_EQ(static_cast<std::int64_t>(file.size()), length);
  EXPECT_EQ(file.substr(0, 20), "ooooooooooin placeoo");
  EXPECT_EQ(file.find_first_not_of('a', 1000), std::string::npos);
}

}  // namespace
}  // namespace dn
