/*
 * Checks the Env file layer. The POSIX implementation is tested on a temporary directory. The
 * in-memory MemoryEnv must give the same answers to the same steps and, through whole stores,
 * produce the same file bytes.
 */
#include "platform/env.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "maintenance/reorganise.h"
#include "platform/host.h"
#include "stores/article_store.h"
#include "stores/store_set.h"
#include "support/memory_env.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

TEST(PosixEnv, ReadsWritesAndReportsShortReads) {
  test::TempDir dir;
  Env& env = posix_env();
  std::unique_ptr<File> f;
  ASSERT_TRUE(env.open_file(dir.file("X"), OpenMode::create, &f).ok());
  ASSERT_TRUE(f->write_at(0, "abcdef", 6).ok());
  char buf[8] = {};
  std::size_t got = 0;
  // Asking for 8 bytes at offset 4 of a 6-byte file reads only 2; read_at reports the count, while
  // read_exact treats the shortfall as damage.
  ASSERT_TRUE(f->read_at(4, buf, 8, &got).ok());
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(f->read_exact(4, buf, 8).kind(), ErrorKind::damaged);
  EXPECT_TRUE(f->read_exact(1, buf, 3).ok());
  EXPECT_EQ(std::string(buf, 3), "bcd");
}

TEST(PosixEnv, MissingFileIsNotFoundAtOnce) {
  test::TempDir dir;
  std::unique_ptr<File> f;
  Status s = posix_env().open_file(dir.file("NONE"), OpenMode::read, &f);
  EXPECT_EQ(s.kind(), ErrorKind::not_found);
  // The failing status carries the path it concerns.
  EXPECT_EQ(s.file(), dir.file("NONE"));
}

// The in-memory Env of the fuzz targets answers as the POSIX one wherever the stores can
// tell the difference; each step runs on both.
TEST(MemoryEnv, AnswersAsThePosixEnv) {
  test::TempDir dir;
  test::MemoryEnv memory;
  struct Side {
    Env& env;
    std::string dir;
  } sides[] = {{posix_env(), dir.path()}, {memory, "/m/"}};
  for (Side& side : sides) {
    SCOPED_TRACE(side.dir);
    Env& env = side.env;
    const std::string a = side.dir + "A", b = side.dir + "B";
    std::unique_ptr<File> f, kept, reader;
    EXPECT_EQ(env.open_file(a, OpenMode::read, &f).kind(), ErrorKind::not_found);
    ASSERT_TRUE(env.open_file(a, OpenMode::create, &f).ok());
    // The first two bytes are never written, so reading 8 bytes from offset 0 gives four: two
    // zeros, then xy.
    ASSERT_TRUE(f->write_at(2, "xy", 2).ok());  // a gap reads as zeros
    char buf[8] = {};
    std::size_t got = 0;
    ASSERT_TRUE(f->read_at(0, buf, 8, &got).ok());
    EXPECT_EQ(std::string(buf, got), std::string("\0\0xy", 4));
    EXPECT_FALSE(f->read_at(-1, buf, 1, &got).ok());
    FileStamp before, after;
    ASSERT_TRUE(env.stat_file(a, &before).ok());
    ASSERT_TRUE(f->truncate(3).ok());
    ASSERT_TRUE(env.stat_file(a, &after).ok());
    EXPECT_EQ(after.size, 3);
    EXPECT_EQ(after.inode, before.inode);
    // The stamp changes with the truncation, at least through the size going from 4 to 3, while
    // the inode stays the same.
    EXPECT_NE(after, before);

    // Renamed over, the old file stays readable through a handle that was open.
    ASSERT_TRUE(write_whole_file(env, b, "new").ok());
    ASSERT_TRUE(env.open_file(a, OpenMode::read, &kept).ok());
    // A handle opened for reading refuses writes.
    EXPECT_FALSE(kept->write_at(0, "z", 1).ok());
    ASSERT_TRUE(env.rename_file(b, a).ok());
    EXPECT_FALSE(env.file_exists(b));
    // After b replaced a, the earlier handle still reads the old three bytes, while a opened by
    // name now holds "new".
    ASSERT_TRUE(kept->read_at(0, buf, 8, &got).ok());
    EXPECT_EQ(got, 3u);
    std::string bytes;
    ASSERT_TRUE(read_whole_file(env, a, &bytes).ok());
    EXPECT_EQ(bytes, "new");
    // Creating an existing file empties that same file.
    ASSERT_TRUE(env.open_file(a, OpenMode::read, &reader).ok());
    ASSERT_TRUE(env.open_file(a, OpenMode::create, &f).ok());
    std::int64_t size = -1;
    ASSERT_TRUE(reader->size(&size).ok());
    // Opening with create empties the very file that reader already had open, so its size drops to
    // 0.
    EXPECT_EQ(size, 0);
    ASSERT_TRUE(env.remove_file(a).ok());
    // Removing or renaming a file that is gone reports not_found.
    EXPECT_EQ(env.remove_file(a).kind(), ErrorKind::not_found);
    EXPECT_EQ(env.rename_file(a, b).kind(), ErrorKind::not_found);
  }
  test::MemoryEnv small(false, 100);
  std::unique_ptr<File> f;
  ASSERT_TRUE(small.open_file("X", OpenMode::create, &f).ok());
  // The two-byte write at offset 99 would end at byte 101, and this small MemoryEnv refuses it
  // with no_space.
  EXPECT_EQ(f->write_at(99, "ab", 2).kind(), ErrorKind::no_space);
}

// Stores built, changed and reorganised in memory hold the bytes they hold on disk.
TEST(MemoryEnv, StoresComeOutByteForByteAsOnDisk) {
  test::TempDir dir;
  test::MemoryEnv memory;
  auto read = [](Env& env, const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(read_whole_file(env, path, &bytes).ok()) << path;
    return bytes;
  };
  std::vector<std::string> results[2];
  const std::pair<Env*, std::string> sides[2] = {{&posix_env(), dir.path()}, {&memory, "/m/"}};
  for (int side = 0; side < 2; ++side) {
    Env& env = *sides[side].first;
    const std::string& path = sides[side].second;
    StoreSet stores(env, path);
    ASSERT_TRUE(stores.open_stores().ok());
    ArticleStore& articles = stores.articles();
    for (int i = 0; i < 40; ++i) {
      ArticleRecord r;
      // Because 101 is prime, (i * 37) % 101 gives 40 distinct numbers.
      r.set_text(article_field::number, std::to_string((i * 37) % 101));
      std::int32_t pos = 0;
      ASSERT_TRUE(articles.article_write(r, &pos, true).ok());
    }
    for (std::int32_t pos : {3, 17, 0}) ASSERT_TRUE(articles.article_remove(pos).ok());
    ASSERT_TRUE(articles.article_flush_index().ok());
    // The index is captured before reorganising, and the four store files after it.
    results[side].push_back(read(env, path + "ARTIKEL.IDX"));
    NullHost host;
    ASSERT_EQ(reorganise_articles(stores, host, false).result, 1);
    for (const char* name : {"ARTIKEL.IDX", "ARTIKEL.DAT", "TEXT.IDX", "TEXT.DAT"})
      results[side].push_back(read(env, path + name));
  }
  // Five files per side, compared in order.
  EXPECT_TRUE(results[0] == results[1]);
}

}  // namespace
}  // namespace dn
