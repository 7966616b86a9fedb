/*
 * Tests reorganisation of the article and text stores, the finishing of an interrupted store swap
 * when the stores are opened, and the store test. Each test builds a StoreSet over a temporary
 * directory. It fills the store either through the store API or by writing the ARTIKEL and TEXT
 * files byte by byte. It then checks the files by name, together with what the RecordingHost was
 * asked and told. A successful run leaves none of the copy files or the swap marker behind.
 */
#include "maintenance/reorganise.h"

#include <gtest/gtest.h>

#include <cstring>

#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "stores/store_swap.h"
#include "stores/text_store.h"
#include "support/recording_host.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::le32;
using test::RecordingHost;
using test::TempDir;

// Gives each record a type built from its number, so after a copy a test can check that the body
// found under a number still belongs to it.
ArticleRecord article(const std::string& number) {
  ArticleRecord r;
  r.set_text(article_field::number, number);
  r.set_text(article_field::type, "Typ " + number);
  return r;
}

struct Fixture {
  TempDir dir;
  // Declared after dir, so the directory exists when the stores are built and still exists while
  // they are destroyed.
  StoreSet stores{posix_env(), dir.path()};
  RecordingHost host;
  // A failed open is reported here but does not stop the test; later steps then fail on their own.
  Fixture() { EXPECT_TRUE(stores.open_stores().ok()); }
  void insert_articles(int n) {
    ArticleStore& a = stores.articles();
    // Since 7919 mod 1000 is 919, which shares no factor with 1000, the numbers are distinct for
    // up to 1000 articles and all have four digits: i = 1 gives 1919, i = 2 gives 1838.
    for (int i = 0; i < n; ++i) {
      std::int32_t pos = 0;
      // Inserted in an order unlike the sorted one, so the copy has something to sort.
      ASSERT_TRUE(
          a.article_write(article(std::to_string((i * 7919) % 1000 + 1000)), &pos, true).ok());
    }
    // Writes the index out so the files on disk match the store before a test reads or copies
    // them.
    ASSERT_TRUE(a.article_flush_index().ok());
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : host.messages) out.push_back(m.text);
    return out;
  }
};

TEST(Reorganise, AfterRemovingHalfTheDataFileHoldsExactlyTheLiveRecords) {
  Fixture f;
  f.insert_articles(200);
  ArticleStore& a = f.stores.articles();
  // Removes a hundred entries; the records that remain are read back by position, so the test
  // holds whichever records removal keeps.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(a.article_remove(i).ok());
  ASSERT_TRUE(a.article_flush_index().ok());
  std::vector<std::string> kept;
  for (std::int32_t p = 0; p <= a.article_last(); ++p) {
    ArticleRecord r;
    ASSERT_TRUE(a.article_read(&r, p));
    kept.emplace_back(r.number());
  }
  // No answer is queued and the run goes ahead: result 1 means done, after exactly one
  // confirmation.
  ReorganiseResult r = reorganise_articles(f.stores, f.host);
  EXPECT_EQ(r.result, 1);
  ASSERT_EQ(f.host.questions.size(), 1u);
  // The confirmation offers No as its default.
  EXPECT_TRUE(f.host.last_default_no);
  EXPECT_TRUE(f.host.messages.empty());
  // Records are 302 bytes, so 100 live records make 30200 bytes; the space of the removed ones is
  // gone.
  EXPECT_EQ(f.dir.read("ARTIKEL.DAT").size(), 100u * 302u);
  EXPECT_EQ(a.article_last(), 99);
  for (const std::string& number : kept) {
    std::int32_t pos = -1;
    ArticleRecord r2;
    // Each kept number is still found through the rebuilt index and leads to its own body.
    ASSERT_TRUE(a.article_find(article(number), &pos)) << number;
    ASSERT_TRUE(a.article_read(&r2, pos));
    EXPECT_EQ(r2.text(article_field::type), "Typ " + number);
  }
  EXPECT_FALSE(f.dir.exists("A.DAT"));
  EXPECT_FALSE(f.dir.exists("A.SWP"));
}

TEST(Reorganise, DropsMismatchedAndMissingEntriesWithTheirMessages) {
  TempDir dir;
  const ArticleRecord one = article("1"), two = article("2");
  // Data file of two records: "1" at offset 0 and "2" at offset 302.
  std::string dat(one.bytes.begin(), one.bytes.end());
  dat.append(two.bytes.begin(), two.bytes.end());
  // One index entry of 20 bytes: the key padded with zeros to 16 bytes, then the offset as a
  // little-endian 32-bit value.
  auto entry = [](const char* key, int offset) {
    std::string e(16, '\0');
    std::memcpy(e.data(), key, std::strlen(key));
    return e + le32(offset);
  };
  dir.write("ARTIKEL.DAT", dat);
  // Header 2 with three entries: "1" points at its own record, "3" points at record "2", and "4"
  // points at 2718, past the end of the 604-byte data file.
  dir.write("ARTIKEL.IDX", le32(2) + entry("1", 0) + entry("3", 302) + entry("4", 302 * 9));
  StoreSet stores(posix_env(), dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  RecordingHost host;
  ReorganiseResult r = reorganise_articles(stores, host);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.dropped, 2);
  ASSERT_EQ(host.messages.size(), 2u);
  // A mismatch names both the stored number and the index key.
  EXPECT_EQ(host.messages[0].text, "Artikel 2 bzw.\n3 wird nicht übernommen !");
  EXPECT_EQ(host.messages[1].text, "Artikel 4 nicht vorhanden !");
  EXPECT_EQ(host.messages[0].icon, Icon::warning);
  // Only the sound entry survives, and the header becomes 0 for a single entry.
  EXPECT_EQ(dir.read("ARTIKEL.IDX"), le32(0) + entry("1", 0));
  EXPECT_EQ(dir.read("ARTIKEL.DAT").size(), 302u);
}

TEST(Reorganise, EscNoAndEmptyStoreLeaveTheFilesAlone) {
  Fixture f;
  f.insert_articles(300);
  ASSERT_TRUE(f.stores.articles().article_remove(3).ok());
  ASSERT_TRUE(f.stores.articles().article_flush_index().ok());
  const std::string idx = f.dir.read("ARTIKEL.IDX"), dat = f.dir.read("ARTIKEL.DAT");
  // Makes the host answer Esc at its tenth call, partway through the run.
  f.host.escape_at_call = 10;
  ReorganiseResult r = reorganise_articles(f.stores, f.host);
  EXPECT_EQ(r.result, 0);
  EXPECT_TRUE(r.cancelled);
  EXPECT_SAME_BYTES(f.dir.read("ARTIKEL.IDX"), idx);
  EXPECT_SAME_BYTES(f.dir.read("ARTIKEL.DAT"), dat);
  // 300 inserted minus one removed leaves 299 records, so the last position is 298.
  EXPECT_EQ(f.stores.articles().article_last(), 298);

  f.host.escape_at_call = -1;
  // Answers No to the confirmation.
  f.host.answers.push_back(false);
  EXPECT_EQ(reorganise_articles(f.stores, f.host).result, 0);
  EXPECT_SAME_BYTES(f.dir.read("ARTIKEL.DAT"), dat);

  Fixture empty;
  // An empty text store reorganises successfully, its index keeps the four-byte 0xFF header, and
  // no copy is left behind.
  EXPECT_EQ(reorganise_texts(empty.stores, empty.host).result, 1);
  EXPECT_EQ(empty.dir.read("TEXT.IDX"), std::string(4, '\xFF'));
  EXPECT_FALSE(empty.dir.exists("A.IDX"));
}

TEST(Reorganise, TextsKeepTheirBodies) {
  Fixture f;
  TextStore& t = f.stores.texts();
  for (const char* n : {"9", "1", "5"}) {
    TextKey key;
    key.set('{', n);
    std::string body = std::string("Text ") + n;
    // The body is copied with its terminating NUL, so "Text 9" gives a body length of 7.
    std::memcpy(t.text_block(), body.c_str(), body.size() + 1);
    key.set_body_length(static_cast<std::int16_t>(body.size() + 1));
    std::int32_t pos = 0;
    ASSERT_TRUE(t.text_write(key, &pos, true).ok());
  }
  std::int32_t pos = 1;
  // Removes the entry at position 1 of the three.
  ASSERT_TRUE(t.text_remove(&pos).ok());
  ASSERT_EQ(reorganise_texts(f.stores, f.host).result, 1);
  EXPECT_EQ(t.text_last(), 1);
  // Two texts, each a 20-byte key plus a 7-byte body, make 54 bytes.
  EXPECT_EQ(f.dir.read("TEXT.DAT").size(), 2u * (20 + 7));
  TextKey key, stored;
  key.set('{', "9");
  ASSERT_TRUE(t.text_find(key, &pos));
  // Reading into the text block shows that the body came along with its key.
  ASSERT_TRUE(t.text_read(&stored, pos, TextStore::to_text_block));
  EXPECT_STREQ(t.text_block(), "Text 9");
}

TEST(StoreSwap, AStartFinishesASwapThatWasCutShort) {
  TempDir dir;
  {
    // A first open creates the store files, which are closed again when this scope ends.
    StoreSet stores(posix_env(), dir.path());
    ASSERT_TRUE(stores.open_stores().ok());
  }
  // The copy was complete and the data file already renamed when the run ended.
  const ArticleRecord one = article("1");
  dir.write("ARTIKEL.DAT", std::string(one.bytes.begin(), one.bytes.end()));
  // The copied index: header 0 and one entry, "1" at offset 0.
  dir.write("A.IDX", le32(0) + std::string("1") + std::string(15, '\0') + le32(0));
  // The swap marker, naming the store's data and index files.
  dir.write("A.SWP", "ARTIKEL.DAT\nARTIKEL.IDX\n");
  StoreSet stores(posix_env(), dir.path());
  // Opening sees the marker and completes the swap: the copied index takes effect, and the marker
  // and the copy are removed.
  ASSERT_TRUE(stores.open_stores().ok());
  EXPECT_EQ(stores.articles().article_last(), 0);
  EXPECT_FALSE(dir.exists("A.SWP"));
  EXPECT_FALSE(dir.exists("A.IDX"));
  // A copy without its marker is unfinished work: the store stays as it is.
  dir.write("A.IDX", le32(-1));
  StoreSet again(posix_env(), dir.path());
  ASSERT_TRUE(again.open_stores().ok());
  // The store still holds the single article, because the copy without a marker was not installed.
  EXPECT_EQ(again.articles().article_last(), 0);
}

// A swap that failed at its renames is finished by the next start; until then no other
// reorganisation may write its copy over it.
TEST(StoreSwap, AnUnfinishedSwapIsNotOverwritten) {
  Fixture f;
  f.insert_articles(3);
  // A leftover article copy with its marker stands for a swap that stopped at its renames.
  f.dir.write("A.IDX", "copy of the article store");
  f.dir.write("A.SWP", "ARTIKEL.DAT\nARTIKEL.IDX\n");
  const std::string text_index = f.dir.read("TEXT.IDX");
  // The text reorganisation refuses with result 0 instead of writing its copy over the pending
  // one.
  EXPECT_EQ(reorganise_texts(f.stores, f.host, false).result, 0);
  ASSERT_EQ(f.host.messages.size(), 1u);
  // rfind at position 0 only checks that the message begins with this sentence, whatever detail
  // follows it.
  EXPECT_EQ(f.host.messages[0].text.rfind("Kopie konnte nicht erstellt werden !", 0), 0u);
  EXPECT_EQ(f.dir.read("A.IDX"), "copy of the article store");
  EXPECT_EQ(f.dir.read("A.SWP"), "ARTIKEL.DAT\nARTIKEL.IDX\n");
  EXPECT_EQ(f.dir.read("TEXT.IDX"), text_index);
}

TEST(StoreTest, SoundStoreSaysOnlyTestBeendet) {
  Fixture f;
  f.insert_articles(50);
  StoreTestResult r = test_stores(f.stores, f.host);
  EXPECT_EQ(r.problems, 0);
  // A sound store yields the closing message and nothing else.
  EXPECT_EQ(f.messages(), std::vector<std::string>{"Test beendet !"});
}

TEST(StoreTest, ReportsDamagedEntries) {
  TempDir dir;
  const ArticleRecord one = article("1");
  dir.write("ARTIKEL.DAT", std::string(one.bytes.begin(), one.bytes.end()));
  // Article index header 2 with three entries: "1" at 0 is sound, "x" at 0 finds record "1", and
  // "y" at 9000 lies beyond the 302-byte data file.
  dir.write("ARTIKEL.IDX", le32(2) + "1" + std::string(15, '\0') + le32(0) + "x" +
                               std::string(15, '\0') + le32(0) + "y" + std::string(15, '\0') +
                               le32(9000));
  // A 20-byte text key made of "{7", 16 zeros and the two length bytes 01 00, followed by one body
  // byte.
  std::string text_key = std::string("{7") + std::string(16, '\0') + std::string("\x01\x00", 2);
  dir.write("TEXT.DAT", text_key + std::string(1, '\0'));
  // Header 1 announces two entries, but "{8" points at the "{7" record and the second entry ends
  // right after its key.
  dir.write("TEXT.IDX", le32(1) + "{8" + std::string(16, '\0') + le32(0) + "{9" +
                            std::string(16, '\0'));  // the second entry is cut short
  StoreSet stores(posix_env(), dir.path());
  (void)stores.open_stores();
  RecordingHost host;
  StoreTestResult r = test_stores(stores, host);
  std::vector<std::string> texts;
  for (const auto& m : host.messages) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "Probleme mit Artikel Nr: x", "Probleme mit Artikel Nr: y",
                       "Probleme mit Text Nr: {8", "TEXT.IDX ist beschädigt: es fehlen 1 Einträge.",
                       "Test beendet !"}));
  // Four problems: x, y, {8 and the missing entry; the closing message does not count.
  EXPECT_EQ(r.problems, 4);
}

}  // namespace
}  // namespace dn
