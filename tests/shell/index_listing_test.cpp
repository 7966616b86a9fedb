#include "shell/index_listing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/store_fill.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::le32;
using test::TempDir;

// An ARTIKEL.IDX holding `keys` in the order given (whatever the key order says).
std::string article_index(const std::vector<std::string>& keys) {
  std::string bytes = le32(static_cast<int>(keys.size()) - 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    std::string entry = keys[i];
    entry.resize(16, '\0');
    bytes += entry + le32(static_cast<int>(i) * 302);
  }
  return bytes;
}

TEST(IndexListing, ListsBothIndexesInTheirOrder) {
  TempDir dir;
  {
    StoreSet stores(posix_env(), dir.path());
    ASSERT_TRUE(stores.open_stores().ok());
    // A number longer than 15 characters is cut; case does not make an order.
    for (const char* n : {"abc", "ABD", "123456789012345"}) {
      ASSERT_TRUE(test::add_article(stores, test::make_article(n)));
    }
    ASSERT_TRUE(test::add_text(stores, kOwnTextMarker, "abc", "}x~"));
    ASSERT_TRUE(test::add_text(stores, kTextBlockMarker, "7", "y"));
    std::vector<std::string> asked;
    ASSERT_TRUE(write_index_listings(stores, dir.path(), [&](const std::string& text) {
                  asked.push_back(text);
                  return true;
                }).ok());
    EXPECT_TRUE(asked.empty());
  }
  EXPECT_EQ(dir.read("ARTIKIDX"), "0: 123456789012345\n1: abc\n2: ABD\n");
  EXPECT_EQ(dir.read("TEXTIDX"), "0: {7\n1: }abc\n");
}

TEST(IndexListing, MarksEntriesOutOfOrderAndAsksWhetherToGoOn) {
  struct Case {
    bool go_on;
    const char* listing;
    std::vector<std::string> asked;
  };
  const Case cases[] = {
      {true, "0: B\n******1: A\n2: C\n3: x\n******4: X\n", {"0: B\nA\nC", "3: C\nx\nX"}},
      // Cancel ends the file at the first entry out of order.
      {false, "0: B\n******", {"0: B\nA\nC"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.write("ARTIKEL.IDX", article_index({"B", "A", "C", "x", "X"}));
    dir.write("ARTIKEL.DAT", "");
    StoreSet stores(posix_env(), dir.path());
    ASSERT_TRUE(stores.open_stores().ok());
    std::vector<std::string> asked;
    ASSERT_TRUE(write_index_listings(stores, dir.path(), [&](const std::string& text) {
                  asked.push_back(text);
                  return c.go_on;
                }).ok());
    EXPECT_EQ(dir.read("ARTIKIDX"), c.listing);
    EXPECT_EQ(asked, c.asked);
    // The empty text store gives an empty listing.
    EXPECT_TRUE(dir.exists("TEXTIDX"));
    EXPECT_EQ(dir.read("TEXTIDX"), "");
  }
}

}  // namespace
}  // namespace dn
