#include "stores/keyed_store.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#include "stores/records.h"
#include "support/fault_env.h"
#include "support/same_bytes.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

// The index file and the data file as the store's own writes leave them, written down the
// simplest way: every write-back puts the header and all entries over the front of the file
// and leaves what stands behind them; a record goes to the end of the data file, or starts
// it anew in an empty store.
struct FileModel {
  std::string index, data;
  void write_back(const KeyedStore& store) {
    std::string front = test::le32(store.last());
    for (std::int32_t p = 0; p <= store.last(); ++p)
      front.append(store.entry(p), store.layout().entry_size);
    if (index.size() < front.size()) index.resize(front.size());
    index.replace(0, front.size(), front);
  }
  std::int64_t add_record(bool empty, const std::string& record) {
    if (empty) data.clear();
    data += record;
    return static_cast<std::int64_t>(data.size() - record.size());
  }
};

// The bytes behind an index's valid entries are those the store's own writes leave there,
// however seldom memory mode writes the file: after every change where each one counts as
// written back (file mode, or each_change), at every mark_write_back() for at_flush. The
// changes are random inserts (equal keys among them), removals and emptyings, on an index
// file that starts with left-over bytes of no whole entry.
TEST(KeyedStore, IndexBytesAreThoseOfWritingBackAtEveryPointItCounts) {
  struct Variant {
    IndexWrites writes;
    bool in_memory;
  } variants[] = {{IndexWrites::each_change, false},
                  {IndexWrites::each_change, true},
                  {IndexWrites::at_flush, true}};
  for (const Variant& v : variants) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("at_flush " + std::to_string(v.writes == IndexWrites::at_flush) +
                   ", in memory " + std::to_string(v.in_memory) + ", seed " + std::to_string(seed));
      test::TempDir dir;
      FileModel model;
      model.index = test::le32(2);
      for (const char* key : {"b", "d", "f"}) {
        model.index += std::string(key) + std::string(5, '\0') + test::le32(0);
      }
      model.index += "left over";
      model.data = std::string(52, 'r');
      dir.write(kDiscountIndex, model.index);
      dir.write(kDiscountData, model.data);
      KeyedStore store(posix_env(), dir.path(),
                       StoreLayout{kDiscountIndex, kDiscountData, kDiscountEntrySize,
                                   kDiscountKeySize, false, v.writes});
      ASSERT_TRUE(store.create_or_open().ok());
      store.set_in_memory(v.in_memory);
      if (v.in_memory) store.begin_bulk();
      const bool each_change = !v.in_memory || v.writes == IndexWrites::each_change;

      // The index grows first, then it shrinks and grows by turns.
      std::mt19937 rng(seed);
      const int changes = v.in_memory ? 600 : 80;
      for (int i = 0; i < changes; ++i) {
        const unsigned what = rng() % 100;
        if (what == 0) {
          ASSERT_TRUE(store.remove_all().ok());
        } else if (what < (i < changes / 4 ? 20u : 50u) && store.last() >= 0) {
          ASSERT_TRUE(store.remove(static_cast<std::int32_t>(rng() % (store.last() + 1u))).ok());
        } else {
          std::string record(52, static_cast<char>('0' + i % 10));
          record[0] = static_cast<char>('a' + rng() % 8);
          record[4] = '\0';
          const std::int64_t offset = model.add_record(store.last() < 0, record);
          std::int32_t pos = 0;
          ASSERT_TRUE(store.insert(record.data(), record.data(), 52, nullptr, 0, &pos).ok());
          ASSERT_EQ(store.entry_offset(pos), offset);
        }
        if (each_change) model.write_back(store);
        if (!each_change && rng() % 10 == 0) {
          store.mark_write_back();
          model.write_back(store);
        }
      }
      ASSERT_TRUE(store.end_bulk().ok());
      ASSERT_TRUE(store.flush_index().ok());
      ASSERT_TRUE(store.close_files().ok());
      model.write_back(store);
      EXPECT_EQ(dir.read(kDiscountIndex), model.index);
      EXPECT_EQ(dir.read(kDiscountData), model.data);
    }
  }
}

// An at_flush store writes back only at the flush: what the file held from the new end on
// is what the last write-back wrote there, not what the copy held in between.
TEST(KeyedStore, AWriteBackLeavesWhatTheLastOneWroteBehindTheEntries) {
  test::TempDir dir;
  KeyedStore store(posix_env(), dir.path(),
                   StoreLayout{kDiscountIndex, kDiscountData, kDiscountEntrySize, kDiscountKeySize,
                               false, IndexWrites::at_flush});
  ASSERT_TRUE(store.create_or_open().ok());
  store.set_in_memory(true);
  char record[52] = {};
  std::int32_t pos = 0;
  auto entry = [](char key, int offset) {
    return std::string(1, key) + std::string(5, '\0') + test::le32(offset);
  };
  for (const char key : {'b', 'c', 'd'}) {
    record[0] = key;
    ASSERT_TRUE(store.insert(record, record, sizeof record, nullptr, 0, &pos).ok());
  }
  ASSERT_TRUE(store.flush_index().ok());
  record[0] = 'a';
  ASSERT_TRUE(store.insert(record, record, sizeof record, nullptr, 0, &pos).ok());
  ASSERT_TRUE(store.remove(3).ok());  // d
  ASSERT_TRUE(store.remove(2).ok());  // c
  ASSERT_TRUE(store.flush_index().ok());
  EXPECT_EQ(dir.read(kDiscountIndex),
            test::le32(1) + entry('a', 156) + entry('b', 0) + entry('d', 104));
}

// A block that fails while written behind fails the store's next use of the data file and
// leaves the index file alone: nothing names the records that were lost.
TEST(KeyedStore, AFailedWriteBehindIsReportedAndNoIndexNamesItsRecords) {
  test::TempDir dir;
  test::FullDiskBehind env(12 << 20, kArticleData);
  KeyedStore store(
      env, dir.path(),
      StoreLayout{kArticleIndex, kArticleData, kArticleEntrySize, kArticleKeySize, false});
  ASSERT_TRUE(store.create_or_open().ok());
  const std::string index_before = dir.read(kArticleIndex);
  store.set_in_memory(true);
  store.begin_bulk();
  Status failed;
  char record[302] = {};
  for (int i = 0; i < 100000 && failed.ok(); ++i) {
    std::snprintf(record, 16, "%09d", i);
    std::int32_t pos = 0;
    failed = store.insert(record, record, sizeof record, nullptr, 0, &pos);
  }
  if (failed.ok()) failed = store.end_bulk();
  if (failed.ok()) failed = store.flush_index();
  EXPECT_EQ(failed.kind(), ErrorKind::no_space) << failed.to_string();
  EXPECT_EQ(dir.read(kArticleIndex), index_before);
  EXPECT_LE(dir.read(kArticleData).size(), 12u << 20);
}

}  // namespace
}  // namespace dn

namespace dn {
namespace {

// A record longer than the read's own buffer is refused with a reason, not without one.
TEST(KeyedStore, AReadOfARecordTooLongToTakeSaysWhy) {
  test::TempDir dir;
  dir.write(kDiscountIndex, test::le32(0) + std::string("R1\0\0\0\0", 6) + test::le32(0));
  dir.write(kDiscountData, std::string(1000, 'r'));
  KeyedStore store(
      posix_env(), dir.path(),
      StoreLayout{kDiscountIndex, kDiscountData, kDiscountEntrySize, kDiscountKeySize, false});
  ASSERT_TRUE(store.create_or_open().ok());
  char buf[600];
  char entry[kDiscountEntrySize];
  Status error;
  EXPECT_FALSE(store.read_entry_record(0, buf, sizeof buf, entry, &error));
  EXPECT_EQ(error.kind(), ErrorKind::bad_input);
  EXPECT_TRUE(store.read_entry_record(0, buf, 512, entry, &error));
}

}  // namespace
}  // namespace dn
