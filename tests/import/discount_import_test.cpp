#include "import/discount_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/datanorm_input.h"
#include "support/recording_host.h"
#include "support/store_view.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

const std::string kGroups = "R;N;ab  ;1;3550;Rabatt;\nR;N;M;2;650;Faktor 0,65;\nR;N;X1;3;-5;\n";

std::string header(const std::string& version) {
  return test::header_line(version, "\n");
}

class DiscountImportTest : public ::testing::Test {
 protected:
  DiscountImportTest() { EXPECT_TRUE(stores.open_stores().ok()); }
  Status import(const std::string& content, Host& with) {
    dir.write("DATANORM.RAB", content);
    return import_discount_groups(stores, with, state, dir.file("DATANORM.RAB"));
  }
  std::vector<DiscountRecord> stored() { return test::StoreView(dir.path()).discounts(); }

  test::TempDir dir;
  StoreSet stores{posix_env(), dir.path()};
  test::RecordingHost host;
  NullHost unattended;
  ImportState state;
};

// Blanks go from the fourth character down, and only while one goes: a key shorter than
// four characters keeps its blanks.
TEST(DiscountKey, BlanksGoFromTheFourthCharacterDown) {
  struct Case {
    const char* field;
    const char* key;
  } cases[] = {{"ab  ", "ab"}, {"a   ", "a"},  {"a b ", "a b"},    {"ab c", "ab c"},
               {"A1  ", "A1"}, {"ab ", "ab "}, {"b ", "b "},       {"a  ", "a  "},
               {" ", " "},     {"    ", " "},  {"abcdef", "abcd"}, {"ab  x", "ab"}};
  for (const Case& c : cases) EXPECT_EQ(discount_key(c.field), c.key) << c.field;
}

TEST_F(DiscountImportTest, RecordsBecomeGroups) {
  ASSERT_TRUE(import(kGroups + "R;N;;1;1;ohne Schl\x81ssel;\nR;N;K;-1;99999999999;\n", host).ok());
  const std::vector<DiscountRecord> groups = stored();
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].group(), "ab");
  EXPECT_EQ(groups[0].kind(), 1);
  EXPECT_EQ(groups[0].value(), 3550);
  EXPECT_EQ(groups[0].description(), "Rabatt");
  EXPECT_EQ(groups[1].group(), "K");
  EXPECT_EQ(groups[1].kind(), 0);            // clamped to the byte
  EXPECT_EQ(groups[1].value(), 2147483647);  // clamped to 32 bits
  EXPECT_EQ(groups[2].group(), "M");
  EXPECT_EQ(groups[2].kind(), 2);
  EXPECT_EQ(groups[3].group(), "X1");
  EXPECT_EQ(groups[3].value(), -5);
  EXPECT_EQ(host.counters.back(), (std::pair<Counter, long>{Counter::records, 4}));
}

TEST_F(DiscountImportTest, FromTheDialogTheFileReplacesTheStoreFromItsStart) {
  ASSERT_TRUE(import(kGroups, host).ok());
  dir.write("RABATT.DAT", std::string(1000, 'x'));  // whatever the file held
  ASSERT_TRUE(import(kGroups, host).ok());
  EXPECT_EQ(stored().size(), 3u);
  const std::string idx = dir.read("RABATT.IDX");
  EXPECT_EQ(test::read_le32(idx, 0), 2);
  EXPECT_EQ(dir.read("RABATT.DAT").size(), 3 * 52u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(test::read_le32(idx, 4 + 10 * i + 6) % 52, 0);
}

// Emptying the store changes only the header of RABATT.IDX, and each group written then
// covers one old entry: the old entries behind the new ones stay. A two-character key keeps
// its blank.
TEST_F(DiscountImportTest, FromTheDialogTheOldEntriesStayBehindTheNewOnes) {
  ASSERT_TRUE(import(kGroups, host).ok());  // ab at 0, M at 52, X1 at 104
  ASSERT_TRUE(import("R;N;b ;1;1000;x;\n", host).ok());
  auto entry = [](std::string key, int offset) {
    key.resize(6, '\0');
    return key + test::le32(offset);
  };
  EXPECT_EQ(dir.read("RABATT.IDX"),
            test::le32(0) + entry("b ", 0) + entry("M", 52) + entry("X1", 104));
  std::string record("b \0\0\0\x01", 6);
  record += test::le32(1000) + "x";
  record.resize(kDiscountRecordSize, '\0');
  EXPECT_EQ(dir.read("RABATT.DAT"), record);
}

// The dialog collects the groups in the copy files A.DAT/A.IDX: what unfinished work left
// there is not taken over, and a swap still to be finished by the next start is left alone.
TEST_F(DiscountImportTest, FromTheDialogLeftOverCopiesAreNotTakenOver) {
  dir.write("A.IDX", test::le32(0) + std::string("Q\0\0\0\0", 5) + test::le32(0));
  dir.write("A.DAT", std::string("Q\0\0\0\0", 5) + std::string(47, '\0'));
  ASSERT_TRUE(import(kGroups, host).ok());
  EXPECT_EQ(stored().size(), 3u);
  EXPECT_FALSE(dir.exists("A.IDX"));
  EXPECT_FALSE(dir.exists("A.DAT"));

  const std::string idx = dir.read("RABATT.IDX");
  dir.write("A.IDX", "copy of another store");
  dir.write("A.SWP", "ARTIKEL.DAT\nARTIKEL.IDX\n");
  test::RecordingHost h;
  EXPECT_FALSE(import("R;N;Y;1;1;\n", h).ok());
  EXPECT_EQ(state.result_code, kResultNotRead);
  EXPECT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(dir.read("RABATT.IDX"), idx);
  EXPECT_EQ(dir.read("A.IDX"), "copy of another store");
}

TEST_F(DiscountImportTest, UnattendedRunsAddToTheStore) {
  ASSERT_TRUE(import(kGroups, unattended).ok());
  ASSERT_TRUE(import(kGroups, unattended).ok());
  EXPECT_EQ(stored().size(), 6u);
}

// The dialog replaces the store only once the file is taken: a file that cannot be read,
// a declined header, a wrong version or ESC before the first group leave the groups stored.
TEST_F(DiscountImportTest, AFileThatIsNotTakenLeavesTheStoreAsItWas) {
  ASSERT_TRUE(import(kGroups, unattended).ok());
  struct Case {
    const char* name;
    std::string content;  // empty: no file
    bool decline;
    std::int16_t result;
  } cases[] = {
      {"no file", "", false, kResultNotRead},
      {"declined", header("04") + "R;N;Y;1;1;\n", true, kResultFinished},
      {"version 3", header("03") + "R;N;Y;1;1;\n", false, kResultWrongVersion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::RecordingHost h;
    if (c.decline) h.answers = {false};
    dir.write("DATANORM.RAB", c.content);
    const std::string path = c.content.empty() ? dir.file("FEHLT.RAB") : dir.file("DATANORM.RAB");
    ASSERT_TRUE(import_discount_groups(stores, h, state, path).ok());
    EXPECT_EQ(state.result_code, c.result);
    EXPECT_EQ(stored().size(), 3u);
  }
  // A file read to its end without any group empties the store.
  ASSERT_TRUE(import(header("04"), host).ok());
  EXPECT_TRUE(stored().empty());
}

// RABATT.IDX stays locked by another program.
class LockedIndex final : public EnvWrapper {
 public:
  LockedIndex() : EnvWrapper(posix_env()) {}
  Status open_file(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    if (path.ends_with("RABATT.IDX") && mode == OpenMode::change)
      return Status::error(ErrorKind::busy, path);
    return target().open_file(path, mode, out);
  }
};

TEST_F(DiscountImportTest, AnIndexThatCannotBeOpenedStopsBeforeAnythingChanges) {
  ASSERT_TRUE(import(kGroups, unattended).ok());
  const std::string idx = dir.read("RABATT.IDX");
  LockedIndex env;
  StoreSet locked(env, dir.path());
  ASSERT_TRUE(locked.open_stores().ok());
  dir.write("NEU.RAB", "R;N;Y;1;1;\n");
  EXPECT_FALSE(import_discount_groups(locked, host, state, dir.file("NEU.RAB")).ok());
  EXPECT_EQ(state.result_code, kResultNotRead);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "RABATT.IDX kann nicht ge\u00f6ffnet werden.");
  EXPECT_EQ(host.messages[0].caption, "DATANORM Tessaro");
  EXPECT_TRUE(host.progress.empty());  // the file was not read
  EXPECT_EQ(dir.read("RABATT.IDX"), idx);
}

}  // namespace
}  // namespace dn
