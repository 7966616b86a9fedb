/*
 * Tests the article store against its two files: an index file of a four-byte little-endian header
 * holding the last position (-1 when empty), followed by 20-byte entries of a 16-byte key and a
 * four-byte data offset, and a data file of 302-byte records. Inserts keep entries sorted with
 * letter case ignored, removes shift later entries down and rewrite the header, and updates either
 * rewrite a record in its slot or move the entry and append the record. The in-memory index mode
 * is checked to leave the index file alone until a flush and then to match file mode byte for
 * byte. Reads into an ArticleView are checked level by level for which group and text lookups they
 * fill or empty.
 */
#include "stores/article_store.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "stores/group_store.h"
#include "stores/key_order.h"
#include "stores/store_set.h"
#include "stores/text_store.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::le32;
using test::read_le32;
using test::TempDir;

// Only the number, which becomes the index key, and the type field are set; the tests use the type
// to tell records with equal numbers apart and to see whether a rewrite reached the file.
ArticleRecord article(const std::string& number, const std::string& type = "") {
  ArticleRecord r;
  r.set_text(article_field::number, number);
  r.set_text(article_field::type, type);
  return r;
}

// Each fixture has its own temporary directory and an opened store, so tests never share files;
// insert passes true to add a new entry and returns its position, and key_at reads the record back
// through the index and returns its number.
struct Fixture {
  TempDir dir;
  ArticleStore store{posix_env(), dir.path()};
  Fixture() { EXPECT_TRUE(store.open().ok()); }
  std::int32_t insert(const std::string& number, const std::string& type = "") {
    std::int32_t pos = -1;
    EXPECT_TRUE(store.article_write(article(number, type), &pos, true).ok());
    return pos;
  }
  std::string key_at(std::int32_t pos) {
    ArticleRecord r;
    EXPECT_TRUE(store.article_read(&r, pos));
    return std::string(r.number());
  }
};

// On an empty directory, each index file holds only the header 0xFFFFFFFF, which is -1 as a
// little-endian int32, and each data file exists with no bytes.
TEST(ArticleStore, FirstStartCreatesEightEmptyStoreFiles) {
  TempDir dir;
  StoreSet stores(posix_env(), dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  for (const char* idx : {"ARTIKEL.IDX", "TEXT.IDX", "WARENGR.IDX", "RABATT.IDX"})
    EXPECT_EQ(dir.read(idx), std::string(4, '\xFF')) << idx;
  for (const char* dat : {"ARTIKEL.DAT", "TEXT.DAT", "WARENGR.DAT", "RABATT.DAT"}) {
    EXPECT_TRUE(dir.exists(dat)) << dat;
    EXPECT_EQ(dir.read(dat), "") << dat;
  }
}

TEST(ArticleStore, InsertIntoEmptyStoreStartsAnOldDataFileAnew) {
  Fixture f;
  // A leftover 1000-byte data file must not push the first record to offset 1000: with an empty
  // index no record is referenced, so the insert writes at offset 0 and the file is cut to one
  // record.
  f.dir.write("ARTIKEL.DAT", std::string(1000, 'x'));
  EXPECT_EQ(f.insert("4711"), 0);
  const std::string idx = f.dir.read("ARTIKEL.IDX");
  // 4 header bytes plus one 20-byte entry; the header 0 is the last position, not a count.
  ASSERT_EQ(idx.size(), 24u);
  EXPECT_EQ(read_le32(idx, 0), 0);
  EXPECT_EQ(idx.substr(4, 16), std::string("4711") + std::string(12, '\0'));
  EXPECT_EQ(read_le32(idx, 20), 0);
  const std::string dat = f.dir.read("ARTIKEL.DAT");
  EXPECT_EQ(dat.size(), 302u);
  EXPECT_EQ(dat.substr(0, 5), std::string("4711\0", 5));
  f.insert("4712");
  // The second entry starts at byte 24 and its offset field 16 bytes later at 40; it points just
  // past the first 302-byte record.
  EXPECT_EQ(read_le32(f.dir.read("ARTIKEL.IDX"), 4 + 20 + 16), 302);
}

// Memory mode that removed every entry the index file still holds starts the data file anew
// as well: the emptied index file is written before the data file is cut, so that a run
// that ends without the flush leaves an empty store, never an entry naming a cut record.
// The flush then leaves behind the new entry what the file held there.
TEST(ArticleStore, EmptiedInMemoryAndRefilledStartsAtOffsetZero) {
  Fixture f;
  f.insert("1");
  f.insert("2");
  f.store.set_article_index_in_memory(true);
  ASSERT_TRUE(f.store.article_remove(1).ok());
  ASSERT_TRUE(f.store.article_remove(0).ok());
  EXPECT_EQ(f.insert("3"), 0);

  // A second store opened before the flush already sees the emptied header on disk, so it reports
  // no entries rather than the new one.
  ArticleStore reopened(posix_env(), f.dir.path());
  ASSERT_TRUE(reopened.open().ok());
  EXPECT_EQ(reopened.article_last(), -1);

  ASSERT_TRUE(f.store.article_flush_index().ok());
  const std::string dat = f.dir.read("ARTIKEL.DAT");
  EXPECT_EQ(dat.size(), 302u);
  EXPECT_EQ(dat.substr(0, 2), std::string("3\0", 2));
  // Header 0 makes only the first entry valid; bytes 24 to 43 still hold the old entry for "2" at
  // offset 302 from when the file held two entries.
  EXPECT_EQ(f.dir.read("ARTIKEL.IDX"), le32(0) + "3" + std::string(15, '\0') + le32(0) + "2" +
                                           std::string(15, '\0') + le32(302));
}

TEST(ArticleStore, OrderIsCaseInsensitiveAndEqualKeysStaySideBySide) {
  Fixture f;
  f.insert("B");
  // Letter case is ignored, so "a1" sorts before "B" even though 'a' has a higher byte value than
  // 'B'.
  EXPECT_EQ(f.insert("a1"), 0);
  EXPECT_EQ(f.key_at(0), "a1");
  EXPECT_EQ(f.key_at(1), "B");
  std::int32_t pos = -1;
  EXPECT_TRUE(f.store.article_find(article("A1"), &pos));
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(f.store.article_find(article("b"), &pos));
  EXPECT_EQ(pos, 1);
  // A second "B" is placed beside the first instead of being rejected, and the last position rises
  // to 2; the find is only required to return one of the two equal entries.
  f.insert("B", "second");
  EXPECT_EQ(f.store.article_last(), 2);
  EXPECT_EQ(f.key_at(1), "B");
  EXPECT_EQ(f.key_at(2), "B");
  EXPECT_TRUE(f.store.article_find(article("B"), &pos));
  EXPECT_GE(pos, 1);
}

TEST(ArticleStore, FindOnTwoEntriesEndsForEveryKey) {
  Fixture f;
  f.insert("20");
  f.insert("40");
  std::int32_t pos = 7;
  // Keys before, between and after both entries; each failed find must end and must leave pos as
  // it was.
  for (const char* key : {"10", "30", "50"}) EXPECT_FALSE(f.store.article_find(article(key), &pos));
  EXPECT_EQ(pos, 7);
}

TEST(ArticleStore, RemovingTheLastEntryOnlyLowersTheHeader) {
  Fixture f;
  f.insert("1");
  f.insert("2");
  const std::string before = f.dir.read("ARTIKEL.IDX");
  // Dropping the last entry moves no bytes: the header goes from 1 to 0, and the stale entry stays
  // in the file beyond the valid part.
  ASSERT_TRUE(f.store.article_remove(1).ok());
  const std::string after = f.dir.read("ARTIKEL.IDX");
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(read_le32(after, 0), 0);
  EXPECT_EQ(after.substr(4), before.substr(4));
  ArticleRecord r;
  EXPECT_FALSE(f.store.article_read(&r, 1));
}

TEST(ArticleStore, RemovingInFrontMovesTheEntriesDownAndKeepsTheTail) {
  Fixture f;
  f.insert("1");
  f.insert("2");
  f.insert("3");
  const std::string before = f.dir.read("ARTIKEL.IDX");
  ASSERT_TRUE(f.store.article_remove(0).ok());
  const std::string after = f.dir.read("ARTIKEL.IDX");
  // Entries two and three (bytes 24 to 63) move down to byte 4 and the header drops to 1; the file
  // keeps its length, so its last 20 bytes still copy the old third entry.
  EXPECT_EQ(after, le32(1) + before.substr(24, 40) + before.substr(44, 20));
}

TEST(ArticleStore, UpdateWithChangedNumberMovesAndAppendsCaseOnlyChangeRewritesInPlace) {
  Fixture f;
  f.insert("abc");
  f.insert("m");
  std::int32_t pos = 0;
  // False with pos 0 updates the entry at that position; "ABC" compares equal to "abc", so the
  // record is rewritten in its slot and the data file stays at two records.
  ASSERT_TRUE(f.store.article_write(article("ABC", "typ"), &pos, false).ok());
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(f.dir.read("ARTIKEL.DAT").size(), 2 * 302u);
  EXPECT_EQ(f.dir.read("ARTIKEL.IDX").substr(4, 3), "abc");  // the entry keeps its case
  ArticleRecord r;
  ASSERT_TRUE(f.store.article_read(&r, 0));
  EXPECT_EQ(r.number(), "ABC");
  EXPECT_EQ(r.text(article_field::type), "typ");

  pos = 0;
  // "z" no longer belongs at position 0, so the entry moves behind "m" and pos reports 1; the
  // record is appended as a third, and the old record stays in the file unreferenced.
  ASSERT_TRUE(f.store.article_write(article("z"), &pos, false).ok());
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(f.dir.read("ARTIKEL.DAT").size(), 3 * 302u);
  EXPECT_EQ(f.key_at(0), "m");
  EXPECT_EQ(f.key_at(1), "z");
}

// A walk that rewrites each record after reading it (the price import) must read back what
// it wrote, in a small data file held whole and in a large one read through a window.
TEST(ArticleStore, RecordsRewrittenDuringAWalkReadBackNew) {
  for (int count : {20, 4000}) {
    SCOPED_TRACE(count);
    Fixture f;
    f.store.set_article_index_in_memory(true);
    f.store.keyed().begin_bulk();
    for (int i = 0; i < count; ++i) f.insert(std::to_string(100000 + i));
    ASSERT_TRUE(f.store.keyed().end_bulk().ok());
    // Every seventh record is rewritten, so the 4000-record run has rewrites spread over the whole
    // file.
    for (std::int32_t pos = 0; pos < count; pos += 7) {
      ArticleRecord r;
      ASSERT_TRUE(f.store.article_read(&r, pos));
      r.set_text(article_field::type, "neu " + std::to_string(pos));
      std::int32_t at = pos;
      ASSERT_TRUE(f.store.article_write(r, &at, false).ok());
      ASSERT_TRUE(f.store.article_read(&r, pos));
      EXPECT_EQ(r.text(article_field::type), "neu " + std::to_string(pos));
      // The neighbour must still read back with an empty type: a rewrite changes only its own
      // record.
      if (pos + 1 < count) {
        ASSERT_TRUE(f.store.article_read(&r, pos + 1));
        EXPECT_EQ(r.text(article_field::type), "");
      }
    }
  }
}

// A read hands its lookups to the caller's view: reading other articles, at other levels,
// leaves a view alone, a lower level empties what it does not look up, and the text
// store's own buffer is not used along the way.
TEST(ArticleStore, ReadsReturnTheirLookupsAsTheCallersValue) {
  TempDir dir;
  StoreSet stores(posix_env(), dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  GroupRecord group;
  group.set_name("Leitungen");
  // The main group key occupies the first three record bytes and is copied without a terminator.
  std::memcpy(group.bytes.data(), "KAB", 3);
  std::int32_t pos = 0;
  ASSERT_TRUE(stores.groups().group_insert(group, &pos).ok());
  auto put_text = [&](char marker, const std::string& number, const std::string& body) {
    TextKey key;
    key.set(marker, number);
    // The body goes with its terminating zero into the text store's shared block buffer, and the
    // length set on the key counts that zero as well.
    std::memcpy(stores.texts().text_block(), body.c_str(), body.size() + 1);
    key.set_body_length(static_cast<std::int16_t>(body.size() + 1));
    ASSERT_TRUE(stores.texts().text_write(key, &pos, true).ok());
  };
  put_text('{', "7", "Block 7");
  put_text('{', "8", "Block 8");
  // The article's own long text is stored under '}' and its number; the expected value below shows
  // the leading '}' dropped and "~{8~" replaced by the body of block 8.
  put_text('}', "A1", "}eigene Zeile\r\n~{8~");
  ArticleRecord a = article("A1", "mit allem");
  a.set_main_group("KAB");
  a.set_text(article_field::long_text_key, "7");
  a.set_i32(article_field::has_own_text, 1);
  ASSERT_TRUE(stores.articles().article_write(a, &pos, true).ok());
  ASSERT_TRUE(stores.articles().article_write(article("B2", "ohne"), &pos, true).ok());
  // The shared buffer gets a marker so the last check can see that no read wrote through it.
  std::strcpy(stores.texts().text_block(), "unberührt");

  ArticleView first;
  // Level 2 fills both group records and both texts.
  ASSERT_TRUE(stores.articles().article_read(&first, 0, 2));
  const ArticleView kept = first;
  EXPECT_EQ(first.record, a);
  EXPECT_TRUE(first.main_group_found);
  EXPECT_EQ(first.main_group_record.name(), "Leitungen");
  EXPECT_FALSE(first.product_group_found);
  EXPECT_EQ(first.text_block, "Block 7");
  EXPECT_EQ(first.long_text, "eigene Zeile\r\nBlock 8");

  ArticleView other;
  // Reading another article into a separate view gives B2's empty lookups and must not change the
  // first view.
  ASSERT_TRUE(stores.articles().article_read(&other, 1, 2));
  EXPECT_EQ(other.record.number(), "B2");
  EXPECT_EQ(other.main_group_record, GroupRecord{});
  EXPECT_EQ(other.text_block, "");
  EXPECT_EQ(other.long_text, "");
  EXPECT_EQ(first.record, kept.record);
  EXPECT_EQ(first.text_block, kept.text_block);
  EXPECT_EQ(first.long_text, kept.long_text);

  // Level 1 still looks up groups but empties the texts left from the level 2 read; level 0
  // empties the group fields as well.
  ASSERT_TRUE(stores.articles().article_read(&first, 0, 1));
  EXPECT_EQ(first.main_group_record.name(), "Leitungen");
  EXPECT_EQ(first.text_block, "");
  EXPECT_EQ(first.long_text, "");
  ASSERT_TRUE(stores.articles().article_read(&first, 0, 0));
  EXPECT_FALSE(first.main_group_found);
  EXPECT_EQ(first.main_group_record, GroupRecord{});

  ArticleView untouched = kept;
  // Position 2 does not exist, so the read fails and the view keeps every field it had.
  EXPECT_FALSE(stores.articles().article_read(&untouched, 2, 2));
  EXPECT_EQ(untouched.record, kept.record);
  EXPECT_EQ(untouched.long_text, kept.long_text);
  EXPECT_STREQ(stores.texts().text_block(), "unberührt");
}

TEST(ArticleStore, ByteFifteenIsAlwaysZero) {
  Fixture f;
  // Fifteen characters fill bytes 0 to 14; byte 15 is set by hand and must reach both files as
  // zero, so every 16-byte key ends in a zero.
  ArticleRecord r = article("123456789012345");
  r.bytes[15] = 'X';
  std::int32_t pos = 0;
  ASSERT_TRUE(f.store.article_write(r, &pos, true).ok());
  EXPECT_EQ(f.dir.read("ARTIKEL.DAT")[15], '\0');
  EXPECT_EQ(f.dir.read("ARTIKEL.IDX")[4 + 15], '\0');
}

// Memory mode must end in the same file bytes as file mode, and leave the file alone until
// the flush; positions must be those of the plain probe on a flat model, equal keys included.
TEST(ArticleStore, MemoryModeGivesFileModeBytesAndProbePositions) {
  Fixture file_mode;
  Fixture memory_mode;
  file_mode.store.set_article_index_in_memory(false);
  memory_mode.store.set_article_index_in_memory(true);
  std::vector<std::string> model;
  // Both keys are padded with zero bytes to 16 so compare_keys sees them as the index stores them.
  auto cmp = [](const std::string& a, const std::string& b) {
    std::string x = a, y = b;
    x.resize(16, '\0');
    y.resize(16, '\0');
    return compare_keys(x.data(), y.data(), 16);
  };
  std::mt19937 rng(11);
  // Few letters in both cases and keys of one to three characters make equal keys common.
  const char* letters = "aAbBcC0";
  for (int i = 0; i < 600; ++i) {
    std::string key;
    for (int k = 0; k < 1 + static_cast<int>(rng() % 3); ++k) key += letters[rng() % 7];
    if (!model.empty() && rng() % 4 == 0) {
      std::int32_t pos = static_cast<std::int32_t>(rng() % model.size());
      ASSERT_TRUE(file_mode.store.article_remove(pos).ok());
      ASSERT_TRUE(memory_mode.store.article_remove(pos).ok());
      model.erase(model.begin() + pos);
      continue;
    }
    // The plain probe on the model gives the position each insert must report in both modes.
    std::int32_t expected =
        probe_insert_position(static_cast<std::int32_t>(model.size()),
                              [&](std::int32_t p) { return cmp(model[p], key); });
    model.insert(model.begin() + expected, key);
    EXPECT_EQ(file_mode.insert(key), expected);
    EXPECT_EQ(memory_mode.insert(key), expected);
    std::int32_t want = -1, got = -1;
    bool found = probe_find(
        static_cast<std::int32_t>(model.size()) - 1,
        [&](std::int32_t p) { return cmp(model[p], key); }, &want);
    ASSERT_TRUE(found);
    ASSERT_TRUE(memory_mode.store.article_find(article(key), &got));
    EXPECT_EQ(got, want) << key;
  }
  // Until the flush, the memory-mode index file keeps the empty header written at open.
  EXPECT_EQ(memory_mode.dir.read("ARTIKEL.IDX"), std::string(4, '\xFF'));
  ASSERT_TRUE(memory_mode.store.article_flush_index().ok());
  // The valid part is the same; what lies behind it depends on how long the file once was.
  const std::size_t valid = 4 + 20 * model.size();
  const std::string from_memory = memory_mode.dir.read("ARTIKEL.IDX");
  const std::string from_file = file_mode.dir.read("ARTIKEL.IDX");
  // File mode's file can be longer, because removals leave old entries beyond the valid part.
  ASSERT_GE(from_file.size(), valid);
  EXPECT_SAME_BYTES(from_memory, from_file.substr(0, valid));
  EXPECT_SAME_BYTES(memory_mode.dir.read("ARTIKEL.DAT"), file_mode.dir.read("ARTIKEL.DAT"));
}

TEST(ArticleStore, DamagedIndexIsLoadedAsFarAsItIsWholeAndReported) {
  struct Row {
    const char* name;
    std::string idx;
    std::int32_t last;
  };
  const std::string entry = std::string("A") + std::string(15, '\0') + le32(0);
  const std::string far_entry = std::string("B") + std::string(15, '\0') + le32(302 * 50);
  // A header of 3 with one whole entry and ten stray bytes loads just that entry; a negative
  // header, or a file shorter than a header, loads nothing.
  const Row rows[] = {
      {"header promises more", le32(3) + entry + entry.substr(0, 10), 0},
      {"negative header", le32(-7) + entry, -1},
      {"no header", std::string("\x01\x00", 2), -1},
  };
  for (const Row& row : rows) {
    TempDir dir;
    dir.write("ARTIKEL.IDX", row.idx);
    dir.write("ARTIKEL.DAT", std::string(302, '\0'));
    ArticleStore store(posix_env(), dir.path());
    ASSERT_TRUE(store.open().ok()) << row.name;
    EXPECT_EQ(store.keyed().damage().kind(), ErrorKind::damaged) << row.name;
    EXPECT_EQ(store.article_last(), row.last) << row.name;
  }
  // An offset past the end of the data file: the read fails and says why.
  TempDir dir;
  dir.write("ARTIKEL.IDX", le32(0) + far_entry);
  dir.write("ARTIKEL.DAT", std::string(302, '\0'));
  ArticleStore store(posix_env(), dir.path());
  ASSERT_TRUE(store.open().ok());
  // The failed read must leave the caller's record as it was and set last_error to damaged.
  ArticleRecord r = article("untouched");
  EXPECT_FALSE(store.article_read(&r, 0));
  EXPECT_EQ(r.number(), "untouched");
  EXPECT_EQ(store.last_error().kind(), ErrorKind::damaged);
}

// A second store on the same directory inserts "2", and the first store finds it and counts two
// entries, so this mode reads the index from the file rather than from a copy taken at open.
TEST(ArticleStore, FileModeSeesChangesMadeToTheIndexFile) {
  Fixture f;
  f.insert("1");
  ArticleStore other(posix_env(), f.dir.path());
  ASSERT_TRUE(other.open().ok());
  std::int32_t pos = 0;
  ASSERT_TRUE(other.article_write(article("2"), &pos, true).ok());
  EXPECT_TRUE(f.store.article_find(article("2"), &pos));
  EXPECT_EQ(f.store.article_last(), 1);
}

}  // namespace
}  // namespace dn
