/*
 * Tests reading and writing sectioned key=value profile files through an Env. Reads find sections
 * and keys regardless of case and fall back to a default. Integer reads keep leading digits and
 * clamp to the int32 range. A write changes only the bytes of one value, adds a missing file,
 * section or key, and refuses names or values that would break the line structure. FaultEnv makes
 * a single step of a write fail, to show that the old file stays byte for byte and no A.INI.tmp is
 * left behind.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/temp_dir.h"

namespace dn {
namespace {

// A configuration as a person or another program might have left it: comments, odd case
// and spacing, quotes, a duplicate section and a last line without a line end.
const std::string kMixed =
    "; settings\r\n"
    "[Windows]\r\n"
    "  MainX = 120 \r\n"
    "mainy=-40\r\n"
    "MAINDX=\r\n"
    "NOTE=\"quoted text\"\r\n"
    "junk line without equals\r\n"
    "=no key\r\n"
    "\r\n"
    "[ param ]\r\n"
    "WAEHRUNG=2\r\n"
    ";EURO=1\r\n"
    "[WINDOWS]\r\n"
    "QUERYX=5\r\n"
    "[broken\r\n"
    "CU=12,5";

// In kMixed, the later [WINDOWS] ends [ param ], and "[broken" is no header. So "CU=12,5" belongs
// to the second WINDOWS section, which lookups ignore. That is why both CU rows and QUERYX fall
// back to the default.
TEST(Profile, FindsSectionsAndKeysWithoutRegardToCase) {
  test::TempDir dir;
  dir.write("A.INI", kMixed);
  const std::string path = dir.file("A.INI");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"WINDOWS", "MAINX", "120"},
      {"windows", "mainY", "-40"},
      {"WINDOWS", "MAINDX", ""},           // present and empty: not the default
      {"WINDOWS", "NOTE", "quoted text"},  // quotes taken off
      {"PARAM", "waehrung", "2"},          // blanks inside the brackets ignored
      {"PARAM", "EURO", "default"},        // commented out
      {"WINDOWS", "QUERYX", "default"},    // only the first section of a name counts
      {"PARAM", "CU", "default"},          // the next header ends the section
      {"broken", "CU", "default"},         // a '[' line without ']' is no header
      {"WINDOWS", "junk line without equals", "default"},
      {"NOSUCH", "MAINX", "default"},
      {"WINDOWS", "NOSUCH", "default"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profile_get_string(posix_env(), path, c.section, c.key, "default"), c.expected)
        << c.section << "/" << c.key;
  }
  // A file that does not exist gives the default, not an error.
  EXPECT_EQ(profile_get_string(posix_env(), dir.file("NONE.INI"), "WINDOWS", "MAINX", "d"), "d");
}

TEST(Profile, ReadsIntegersAsWindowsDoes) {
  test::TempDir dir;
  const std::string path = dir.file("A.INI");
  struct Case {
    const char* value;  // nullptr: key absent
    std::int32_t expected;
  } cases[] = {
      {nullptr, 77},
      {"", 77},
      {"410", 410},
      {" -12 ", -12},
      {"+3", 3},
      {"12px", 12},
      {"abc", 0},
      {"0x1F", 0},
      {"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
      {"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
  };
  // Each case rewrites A.INI with only section S and maybe key K, and reads it back as "s"/"k". An
  // absent key and an empty value both give the default 77. Any other value is read as a number,
  // so "abc" gives 0.
  for (const Case& c : cases) {
    std::string text = "[S]\r\n";
    if (c.value != nullptr) text += std::string("K=") + c.value + "\r\n";
    dir.write("A.INI", text);
    EXPECT_EQ(profile_get_int(posix_env(), path, "s", "k", 77), c.expected)
        << (c.value ? c.value : "(absent)");
  }
}

TEST(Profile, ReplacingAValueKeepsEveryOtherByte) {
  test::TempDir dir;
  dir.write("A.INI", kMixed);
  const std::string path = dir.file("A.INI");
  ASSERT_TRUE(profile_write_string(posix_env(), path, "WINDOWS", "MAINX", "7").ok());
  ASSERT_TRUE(profile_write_string(posix_env(), path, "Param", "WAEHRUNG", "3").ok());
  ASSERT_TRUE(profile_write_string(posix_env(), path, "windows", "maindx", "410").ok());
  std::string expected = kMixed;
  // "= 120 " is six characters: the equals sign, a blank, three digits and a blank. Replacing it
  // with "=7" shows that the blanks around the old value are dropped. The key "  MainX" keeps its
  // indentation and spelling even though the call names it "MAINX".
  expected.replace(expected.find("= 120 "), 6, "=7");
  expected.replace(expected.find("WAEHRUNG=2"), 10, "WAEHRUNG=3");
  expected.replace(expected.find("MAINDX="), 7, "MAINDX=410");
  EXPECT_EQ(dir.read("A.INI"), expected);
  // The write leaves no A.INI.tmp behind once it succeeds.
  EXPECT_FALSE(dir.exists("A.INI.tmp"));
}

TEST(Profile, CreatesFileSectionAndKey) {
  test::TempDir dir;
  const std::string path = dir.file("A.INI");
  ASSERT_TRUE(profile_write_string(posix_env(), path, "WINDOWS", "MAINX", "0").ok());
  EXPECT_EQ(dir.read("A.INI"), "[WINDOWS]\r\nMAINX=0\r\n");

  ASSERT_TRUE(profile_write_string(posix_env(), path, "PARAM", "EURO", "1").ok());
  ASSERT_TRUE(profile_write_string(posix_env(), path, "WINDOWS", "MAINY", "-5").ok());
  // The new section goes at the end after one blank line. MAINY joins the existing WINDOWS section
  // directly after MAINX, in the file's CRLF style.
  EXPECT_EQ(dir.read("A.INI"), "[WINDOWS]\r\nMAINX=0\r\nMAINY=-5\r\n\r\n[PARAM]\r\nEURO=1\r\n");
  EXPECT_EQ(profile_get_int(posix_env(), path, "WINDOWS", "MAINY", 0), -5);
}

TEST(Profile, AddedLinesFollowTheFileAndCompleteAnOpenLastLine) {
  test::TempDir dir;
  const std::string path = dir.file("A.INI");
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* after;
  } cases[] = {
      // A new key goes after the section's last filled line, before the blank line.
      {"[A]\nX=1\n\n[B]\nY=2\n", "a", "Z", "[A]\nX=1\nZ=9\n\n[B]\nY=2\n"},
      {"[A]\r\nX=1", "A", "Z", "[A]\r\nX=1\r\nZ=9\r\n"},
      {"[A]\nX=1", "B", "Z", "[A]\nX=1\n\n[B]\nZ=9\n"},
      {"[A]", "A", "Z", "[A]\r\nZ=9\r\n"},
      {"[A]\r\n\r\n", "B", "Z", "[A]\r\n\r\n[B]\r\nZ=9\r\n"},
      {"", "A", "Z", "[A]\r\nZ=9\r\n"},
  };
  // The added lines take the file's line end: LF for an LF file, CRLF for a CRLF file, an empty
  // file, or a file with no line end at all. An open last line such as "X=1" is ended first. A
  // file already ending in a blank line gets no second blank before the new header. "a" finds [A].
  for (const Case& c : cases) {
    dir.write("A.INI", c.before);
    ASSERT_TRUE(profile_write_string(posix_env(), path, c.section, c.key, "9").ok());
    EXPECT_EQ(dir.read("A.INI"), c.after) << "before: " << c.before;
  }
}

TEST(Profile, RefusesNamesAndValuesThatWouldBreakTheFile) {
  test::TempDir dir;
  dir.write("A.INI", "[A]\r\nX=1\r\n");
  const std::string path = dir.file("A.INI");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"", "X", "1"},         {"A", "", "1"},    {"A]", "X", "1"}, {"A", "X=Y", "1"},
      {"A", "X", "1\r\n[B]"}, {"A\n", "X", "1"}, {"A", ";X", "1"}, {"A", "[X", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(profile_write_string(posix_env(), path, c.section, c.key, c.value).kind(),
              ErrorKind::bad_input)
        << c.section << "/" << c.key << "=" << c.value;
  }
  // Each of the refused writes leaves the file exactly as it was.
  EXPECT_EQ(dir.read("A.INI"), "[A]\r\nX=1\r\n");
}

// Makes one kind of file operation fail; a failing write first writes half of its bytes.
class FaultEnv : public EnvWrapper {
 public:
  // Each value names the one step of a write that is made to fail.
  enum class Fault { read_old, create_temp, write_temp, sync_temp, rename };

  FaultEnv(Env& target, Fault fault) : EnvWrapper(target), fault_(fault) {}

  // For write_temp and sync_temp, every file that opens successfully is wrapped, not only the
  // temporary one.
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    if (fault_ == Fault::read_old && mode == OpenMode::read) {
      return Status::error(ErrorKind::io, path, 5, "injected");
    }
    if (fault_ == Fault::create_temp && mode == OpenMode::create) {
      return Status::error(ErrorKind::no_space, path, 28, "injected");
    }
    Status s = target().open_file(path, mode, out);
    if (s.ok() && (fault_ == Fault::write_temp || fault_ == Fault::sync_temp)) {
      *out = std::make_unique<FaultyFile>(std::move(*out), fault_);
    }
    return s;
  }

  Status rename_file(const std::string& from, const std::string& to) override {
    if (fault_ == Fault::rename) return Status::error(ErrorKind::io, from, 5, "injected");
    return target().rename_file(from, to);
  }

 private:
  class FaultyFile : public FileWrapper {
   public:
    FaultyFile(std::unique_ptr<File> file, Fault fault) : FileWrapper(std::move(file)), fault_(fault) {}
    Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
      if (fault_ != Fault::write_temp) return target().write_at(offset, buf, n);
      // Half of the bytes reach the file before the error. The test can then show that partly
      // written bytes never replace A.INI.
      target().write_at(offset, buf, n / 2);
      return Status::error(ErrorKind::no_space, path(), 28, "injected");
    }
    Status sync() override {
      if (fault_ == Fault::sync_temp) return Status::error(ErrorKind::io, path(), 5, "injected");
      return target().sync();
    }

   private:
    Fault fault_;
  };

  Fault fault_;
};

TEST(Profile, AFailedWriteLeavesTheOldFileWhole) {
  using Fault = FaultEnv::Fault;
  const std::string old_bytes = "[WINDOWS]\r\nMAINX=12\r\nMAINY=34\r\n";
  // Each fault gets a fresh directory holding the same old bytes. The write must fail, A.INI must
  // keep every byte, and no A.INI.tmp may remain.
  for (Fault fault :
       {Fault::read_old, Fault::create_temp, Fault::write_temp, Fault::sync_temp, Fault::rename}) {
    test::TempDir dir;
    dir.write("A.INI", old_bytes);
    FaultEnv env(posix_env(), fault);
    Status s = profile_write_string(env, dir.file("A.INI"), "WINDOWS", "MAINX", "99");
    EXPECT_FALSE(s.ok()) << "fault " << static_cast<int>(fault);
    EXPECT_EQ(dir.read("A.INI"), old_bytes) << "fault " << static_cast<int>(fault);
    EXPECT_FALSE(dir.exists("A.INI.tmp")) << "fault " << static_cast<int>(fault);
  }
}

TEST(Profile, AFailedFirstWriteCreatesNoFile) {
  test::TempDir dir;
  FaultEnv env(posix_env(), FaultEnv::Fault::write_temp);
  EXPECT_EQ(profile_write_string(env, dir.file("A.INI"), "PARAM", "EURO", "0").kind(),
            ErrorKind::no_space);
  // With no old file, the failed first write creates neither A.INI nor its temporary file.
  EXPECT_FALSE(dir.exists("A.INI"));
  EXPECT_FALSE(dir.exists("A.INI.tmp"));
}

}  // namespace
}  // namespace dn
