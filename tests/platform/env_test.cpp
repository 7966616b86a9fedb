#include "platform/env.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(s.file(), dir.file("NONE"));
}

}  // namespace
}  // namespace dn
