#include "import/group_import.h"

#include <gtest/gtest.h>

#include <string>

#include "support/datanorm_input.h"
#include "support/recording_host.h"
#include "support/store_view.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

std::string key_of(const GroupRecord& g) {
  return std::string(g.bytes.data(), kGroupKeySize);
}
std::string key(const std::string& main_group, const std::string& product_group = "") {
  std::string k = main_group;
  k.resize(3, '\0');
  k += product_group;
  k.resize(kGroupKeySize, '\0');
  return k;
}

class GroupImportTest : public ::testing::Test {
 protected:
  GroupImportTest() { EXPECT_TRUE(stores.open_stores().ok()); }
  Status import(const std::string& content) {
    dir.write("DATANORM.WRG", content);
    return import_product_groups(stores, host, state, dir.file("DATANORM.WRG"));
  }

  test::TempDir dir;
  StoreSet stores{posix_env(), dir.path()};
  test::RecordingHost host;
  ImportState state;
};

TEST_F(GroupImportTest, MainAndProductGroupsReplaceTheGroupOfTheirKey) {
  ASSERT_TRUE(import("S;N;123;Hauptgruppe;\n"
                     "S;N;123;;45678;Warengruppe;\n"
                     "S;L;9;Gel\x94scht?;\n"              // the code is not looked at
                     "S;N;1234;Lang;99;nicht gelesen;\n"  // main group cut to 3
                     "S;N;7;;12345678901;Elf Zeichen;\n"  // product group cut to 10
                     "S;N;8;\n"                           // no description
                     "S;N;;Ohne Hauptgruppe;\n"           // no main group: zero bytes
                     "S;N;;;55;Ohne Hauptgruppe 55;\n"
                     "S;N;123;Hauptgruppe neu;\n")
                  .ok());
  const std::vector<GroupRecord> groups = test::StoreView(dir.path()).groups();
  ASSERT_EQ(groups.size(), 7u);
  struct Expect {
    std::string key;
    const char* name;
  } expected[] = {
      {key(""), "Ohne Hauptgruppe"},
      {key("", "55"), "Ohne Hauptgruppe 55"},
      {key("123"), "Hauptgruppe neu"},  // "Lang" (main group 1234 cut to 123) was replaced
      {key("123", "45678"), "Warengruppe"},
      {key("7", "1234567890"), "Elf Zeichen"},
      {key("8"), ""},
      {key("9"), "Gel\xF6scht?"},
  };
  for (std::size_t i = 0; i < groups.size(); ++i) {
    EXPECT_EQ(key_of(groups[i]), expected[i].key) << expected[i].name;
    EXPECT_EQ(groups[i].name(), expected[i].name);
  }
  EXPECT_EQ(host.counters.back(), (std::pair<Counter, long>{Counter::records, 7}));
  EXPECT_EQ(host.questions.size(), 0u);  // no header, no question
}

TEST_F(GroupImportTest, TheHeaderIsAskedAboutEveryTime) {
  const std::string header = test::header_line("04", "\n");
  ASSERT_TRUE(import(header + "S;N;1;Eins;\n").ok());
  ASSERT_TRUE(import(header + "S;N;1;Eins;\n").ok());
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(test::StoreView(dir.path()).groups().size(), 1u);
}

// A store emptied and refilled starts again at offset 0: the one group of a file imported
// twice is removed and written anew at the start of WARENGR.DAT, not behind the old copy.
TEST_F(GroupImportTest, TheOnlyGroupReplacedStartsTheDataFileAnew) {
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(import("S;N;1;Eins;\n").ok());
  std::string record = key("1") + "Eins";
  record.resize(kGroupRecordSize, '\0');
  EXPECT_EQ(dir.read("WARENGR.DAT"), record);
  EXPECT_EQ(dir.read("WARENGR.IDX"), test::le32(0) + key("1") + test::le32(0));
}

}  // namespace
}  // namespace dn
