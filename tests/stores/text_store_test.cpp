/*
 * Tests TextStore, which keeps texts under a marker-and-number key in TEXT.IDX and TEXT.DAT. It
 * covers long-text assembly from marked segments, key order and case folding, the exact file
 * bytes, reads into text_block or into a string, removal, writing over a stored text in file and
 * memory mode, and damaged files that must read as not found. The Fixture opens a store in a fresh
 * directory. Its put copies a body into the store's text_block, NUL included, and then calls
 * text_write with a key whose body length counts that NUL.
 */
#include "stores/text_store.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/temp_dir.h"

namespace dn {
namespace {

using test::read_le32;
using test::TempDir;

struct Fixture {
  TempDir dir;
  TextStore store{posix_env(), dir.path()};
  Fixture() { EXPECT_TRUE(store.open().ok()); }

  void put(char marker, const std::string& number, const std::string& body) {
    TextKey key;
    key.set(marker, number);
    key.set_processing_code('N');
    // The length set on the key counts the copied NUL, so a body "ab" is stored as 3 bytes, as the
    // file-bytes test checks.
    std::memcpy(store.text_block(), body.c_str(), body.size() + 1);
    key.set_body_length(static_cast<std::int16_t>(body.size() + 1));
    std::int32_t pos = 0;
    ASSERT_TRUE(store.text_write(key, &pos, true).ok());
  }
  std::string assemble(const std::string& stored) {
    // Starting from "alt" shows that assemble_long_text replaces the string's contents; the
    // "leading tilde" row comes out empty, not "alt".
    std::string shown = "alt";
    store.assemble_long_text(stored, &shown);
    return shown;
  }
};

TEST(TextStore, AssemblesLongTexts) {
  Fixture f;
  f.put('{', "100", "Block line\r\n");
  f.put('|', "7", "Length $$$$ mm, width $$$ mm\r\n");
  // The rows show the segment rules. "}" starts a free line up to "~" and is cut at 43 characters.
  // "{" adds a block text by number and adds nothing when the block is missing. "|" adds an insert
  // text whose "$" runs are filled by the values after it, each padded with blanks to its run. A
  // second segment for the same insert text fills the runs still left. "~~" or a leading "~" ends
  // the text. Example: "12" in "$$$$" gives "12  ", hence "Length 12   mm".
  struct Row {
    const char* name;
    std::string stored;
    std::string shown;
  } rows[] = {
      {"free line and block", "}Line one\r\n~{100~", "Line one\r\nBlock line\r\n"},
      {"missing block", "}Line one\r\n~{999~", "Line one\r\n"},
      {"insert text filled", "|7~12$5$~", "Length 12   mm, width 5   mm\r\n"},
      {"values used up", "|7~12$~", "Length 12   mm, width $$$ mm\r\n"},
      {"two segments fill in turn", "|7~12$~|7~5$~", "Length 12   mm, width 5   mm\r\n"},
      {"free line after insert text", "|7~12$5$~}after\r\n~",
       "Length 12   mm, width 5   mm\r\nafter\r\n"},
      {"leading tilde", "~}Line one\r\n~", ""},
      {"double tilde ends", "}a\r\n~~}b\r\n~", "a\r\n"},
      {"free line cut at 43", "}" + std::string(50, 'x') + "~", std::string(43, 'x')},
      {"values end inside a run", "|7~12~", "Length 12   mm, width $$$ mm\r\n"},
      {"insert text as last segment", "}a~|7", "aLength $$$$ mm, width $$$ mm\r\n"},
      {"unknown marker ignored", "xyz~}a~", "a"},
  };
  for (const Row& row : rows) EXPECT_EQ(f.assemble(row.stored), row.shown) << row.name;
}

TEST(TextStore, KeysKeepTheirMarkerAndFoldOnlyTheCase) {
  Fixture f;
  f.put('}', "123", "own");
  f.put('{', "123", "block");
  f.put('{', "abc", "letters");
  EXPECT_EQ(f.store.text_last(), 2);
  TextKey key;
  std::int32_t pos = -1;
  // The lookup uses "ABC" while the stored key is "abc", so finding it shows that only the
  // letters' case is folded.
  key.set('{', "ABC");
  ASSERT_TRUE(f.store.text_find(key, &pos));
  TextKey stored;
  ASSERT_TRUE(f.store.text_read(&stored, pos, TextStore::to_text_block));
  EXPECT_STREQ(f.store.text_block(), "letters");
  key.set('}', "123");
  ASSERT_TRUE(f.store.text_find(key, &pos));
  // '}' is 0x7D and '{' is 0x7B, so the '}' key sorts behind both '{' keys and ends up at position
  // 2.
  EXPECT_EQ(pos, 2);  // "}" sorts after "{"
}

TEST(TextStore, FileBytesAndTwoNulsBehindABody) {
  Fixture f;
  f.put('{', "5", "ab");
  const std::string dat = f.dir.read("TEXT.DAT");
  // Layout: 17 key bytes, the processing code at byte 17, a 2-byte little-endian body length at
  // 18, then the body. "ab" plus its NUL gives 20 + 3 = 23 bytes.
  ASSERT_EQ(dat.size(), 23u);
  EXPECT_EQ(dat.substr(0, 2), "{5");
  EXPECT_EQ(dat[17], 'N');
  EXPECT_EQ(dat.substr(18, 5), std::string("\x03\x00"
                                           "ab\0",
                                           5));
  const std::string idx = f.dir.read("TEXT.IDX");
  // The index holds the 4-byte last position, an 18-byte key and a 4-byte data offset, 26 bytes
  // for one entry.
  ASSERT_EQ(idx.size(), 26u);
  EXPECT_EQ(read_le32(idx, 0), 0);
  EXPECT_EQ(idx.substr(4, 18), std::string("{5") + std::string(16, '\0'));
  EXPECT_EQ(read_le32(idx, 22), 0);

  // Filling text_block with 'x' first shows that the read puts a second NUL behind the 3 stored
  // bytes, which the buffer did not hold before.
  std::memset(f.store.text_block(), 'x', 10);
  TextKey stored;
  ASSERT_TRUE(f.store.text_read(&stored, 0, TextStore::to_text_block));
  EXPECT_EQ(std::string(f.store.text_block(), 4), std::string("ab\0\0", 4));
}

// A body read into a string: a short one from the first read, a long one from a read of
// its own, and both end at the body's first NUL, as a read into text_block does.
TEST(TextStore, ReadsABodyIntoAString) {
  Fixture f;
  const std::string long_body(3000, 'l');
  f.put('{', "1", long_body);
  TextKey key;
  key.set('{', "2");
  std::memcpy(f.store.text_block(), "ab\0cd", 6);
  key.set_body_length(6);
  std::int32_t pos = 0;
  ASSERT_TRUE(f.store.text_write(key, &pos, true).ok());
  std::string body = "alt";
  TextKey stored;
  ASSERT_TRUE(f.store.text_read(&stored, 0, &body));
  EXPECT_EQ(body, long_body);
  ASSERT_TRUE(f.store.text_read(&stored, 1, &body));
  EXPECT_EQ(body, "ab");
  // The key still reports the stored length of 6, though the string ends at the NUL after "ab".
  EXPECT_EQ(stored.body_length(), 6);
}

TEST(TextStore, RemoveMovesThePositionBack) {
  Fixture f;
  for (int i = 0; i < 6; ++i) f.put('{', std::to_string(i), "t");
  std::int32_t pos = 0;
  ASSERT_TRUE(f.store.text_remove(&pos).ok());
  // Removing position 0 leaves pos at 0; removing position 4 sets it to 3, the entry before. Six
  // texts less two leaves last at 3.
  EXPECT_EQ(pos, 0);
  pos = 4;
  ASSERT_TRUE(f.store.text_remove(&pos).ok());
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(f.store.text_last(), 3);
}

TEST(TextStore, ANegativeBodyLengthStoresNoBodyAndTheLongestBodyEndsInANul) {
  Fixture f;
  TextKey key;
  key.set('{', "big");
  std::memset(f.store.text_block(), 'y', kTextBufferSize);
  // A negative body length counts as none: the key alone is stored, nothing of the buffer.
  key.set_body_length(-1);
  std::int32_t pos = 0;
  ASSERT_TRUE(f.store.text_write(key, &pos, true).ok());
  // 20 bytes is the key, code and length alone, with no byte of the 'y'-filled buffer behind them.
  EXPECT_EQ(f.dir.read("TEXT.DAT").size(), 20u);
  // The longest body, 32,767 bytes, is stored whole, its last byte made a NUL.
  key.set_body_length(32767);
  // The last body byte is set to 'y' again, so the NUL that ends the file comes from text_write
  // and not from the buffer.
  f.store.text_block()[32766] = 'y';
  ASSERT_TRUE(f.store.text_write(key, &pos, true).ok());
  const std::string dat = f.dir.read("TEXT.DAT");
  EXPECT_EQ(dat.size(), 20u + 20u + 32767u);
  EXPECT_EQ(dat.back(), '\0');
}

// Writing over a text with a longer body never runs into the text behind it: the body is
// appended and the entry moves to it, in file mode at once and in memory mode at the flush;
// a body that fits is written in place. The old bytes stay as dead space.
TEST(TextStore, ALongerBodyWrittenOverATextIsAppendedAndItsEntryMoved) {
  const std::string entry1 = "{1" + std::string(16, '\0');
  const std::string entry2 = "{2" + std::string(16, '\0');
  const std::string text1 = entry1.substr(0, 17) + "N" + test::le16(3) + std::string("ab\0", 3);
  const std::string text2 = entry2.substr(0, 17) + "N" + test::le16(3) + std::string("cd\0", 3);
  for (const bool in_memory : {false, true}) {
    SCOPED_TRACE(in_memory ? "memory mode" : "file mode");
    TempDir dir;
    dir.write("TEXT.IDX", test::le32(1) + entry1 + test::le32(0) + entry2 + test::le32(23));
    dir.write("TEXT.DAT", text1 + text2);
    TextStore store(posix_env(), dir.path());
    ASSERT_TRUE(store.open().ok());
    store.set_in_memory(in_memory);
    TextKey key;
    // text_write with false writes over the text read last, so this key_only read makes text 0 its
    // target.
    ASSERT_TRUE(store.text_read(&key, 0, TextStore::key_only));
    std::memcpy(store.text_block(), "xy", 3);  // as long as the stored body: in place
    key.set_body_length(3);
    std::int32_t pos = -1;
    ASSERT_TRUE(store.text_write(key, &pos, false).ok());
    std::memcpy(store.text_block(), "longer", 7);
    key.set_body_length(7);
    ASSERT_TRUE(store.text_write(key, &pos, false).ok());
    // The entry moves to new bytes but keeps its place in key order, so pos stays 0.
    EXPECT_EQ(pos, 0);
    if (in_memory) {
      ASSERT_TRUE(store.text_flush_index().ok());
    }

    // text1 and text2 are 23 bytes each, so the appended text starts at 46, the offset entry1 gets
    // in TEXT.IDX. The first 20 bytes of text1 stay with the in-place "xy" body.
    const std::string moved = entry1.substr(0, 17) + "N" + test::le16(7) + "longer" + '\0';
    EXPECT_EQ(dir.read("TEXT.DAT"), text1.substr(0, 20) + "xy" + '\0' + text2 + moved);
    EXPECT_EQ(dir.read("TEXT.IDX"),
              test::le32(1) + entry1 + test::le32(46) + entry2 + test::le32(23));
    std::string body;
    ASSERT_TRUE(store.text_read(&key, 1, &body));
    EXPECT_EQ(body, "cd");
    ASSERT_TRUE(store.text_read(&key, 0, &body));
    EXPECT_EQ(body, "longer");
  }
}

// The text read last was removed since: a longer body has no entry to move and is refused.
TEST(TextStore, ALongerBodyForATextNoLongerStoredIsRefused) {
  Fixture f;
  f.put('{', "1", "ab");
  f.put('{', "2", "cd");
  TextKey key;
  ASSERT_TRUE(f.store.text_read(&key, 0, TextStore::key_only));
  std::int32_t pos = 0;
  ASSERT_TRUE(f.store.text_remove(&pos).ok());
  const std::string dat = f.dir.read("TEXT.DAT");
  std::memcpy(f.store.text_block(), "longer", 7);
  key.set_body_length(7);
  // The refusal leaves TEXT.DAT byte for byte as it was and removes nothing more.
  EXPECT_EQ(f.store.text_write(key, &pos, false).kind(), ErrorKind::bad_input);
  EXPECT_EQ(f.dir.read("TEXT.DAT"), dat);
  EXPECT_EQ(f.store.text_last(), 0);
}

TEST(TextStore, DamagedTextsReadAsNotFound) {
  struct Row {
    const char* name;
    std::string dat;
  } rows[] = {
      {"offset past the end", ""},
      {"negative length", std::string("{1") + std::string(16, '\0') + "\xF0\xFF"},
      {"body runs past the end", std::string("{1") + std::string(16, '\0') + "\x50\x00" + "ab"},
  };
  for (const Row& row : rows) {
    TempDir dir;
    dir.write("TEXT.IDX", test::le32(0) + "{1" + std::string(16, '\0') + test::le32(0));
    dir.write("TEXT.DAT", row.dat);
    TextStore store(posix_env(), dir.path());
    ASSERT_TRUE(store.open().ok());
    TextKey key;
    EXPECT_FALSE(store.text_read(&key, 0, TextStore::to_text_block)) << row.name;
    // A failed read also empties both outputs: text_block reads as an empty string, and "alt"
    // becomes "".
    EXPECT_STREQ(store.text_block(), "") << row.name;
    std::string body = "alt";
    EXPECT_FALSE(store.text_read(&key, 0, &body)) << row.name;
    EXPECT_EQ(body, "") << row.name;
  }
}

}  // namespace
}  // namespace dn
