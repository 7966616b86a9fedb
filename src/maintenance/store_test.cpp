#include "maintenance/store_test.h"

#include <memory>

#include "platform/codepage.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/data_file.h"
#include "stores/key_order.h"
#include "stores/records.h"
#include "stores/text_store.h"

namespace dn {

namespace {

struct Walk {
  const char* data_name;
  const char* index_name;
  std::size_t entry_size;
  std::size_t key_width;     // characters compared
  std::size_t record_bytes;  // bytes read at the offset
  const char* problem;       // "Probleme mit ... Nr: %s"
  int base_percent;
};

// Walks one index file; returns false on ESC.
bool walk(KeyedStore& store, Host& host, const Walk& w, int* problems) {
  Env& env = store.env();
  const std::string& dir = store.data_dir();
  (void)store.close_files();
  auto report_file = [&](const Status& s) {
    ++*problems;
    host.show_message(kCaption, describe_failure(s), Icon::warning);
  };
  // Both files are read through a window: a walk over a million entries costs a few
  // hundred reads.
  DataFile entries(env, dir + w.index_name, DataFile::Access::read);
  Status s = entries.open();
  if (!s.ok()) {
    report_file(s);
    return true;
  }
  char header[4];
  s = entries.read(0, header, 4);
  if (!s.ok()) {
    report_file(s);
    return true;
  }
  const std::int64_t last = load_i32(header);
  DataFile records(env, dir + w.data_name, DataFile::Access::read);
  s = records.open();
  if (!s.ok()) {
    // Without the data file no entry can be checked: one report, not one per entry.
    if (last >= 0) report_file(s);
    return true;
  }
  char entry[kTextEntrySize];
  char record[kArticleRecordSize];
  for (std::int64_t i = 0; i <= last; ++i) {
    const int percent = w.base_percent + walk_percent(i, last + 1, 50);
    if (host.progress_poll(percent)) return false;
    if (!entries.read(4 + i * static_cast<std::int64_t>(w.entry_size), entry, w.entry_size).ok()) {
      // The index ends before its header says.
      ++*problems;
      host.show_message(kCaption, missing_entries_text(w.index_name, last + 1 - i), Icon::warning);
      break;
    }
    const std::int64_t offset = load_i32(entry + w.entry_size - 4);
    if (offset < 0 && w.entry_size == kTextEntrySize) break;
    const bool read = records.read(offset, record, w.record_bytes).ok();
    if (!read || compare_keys(record, entry, w.key_width) != 0) {
      ++*problems;
      host.show_message(
          kCaption, format_text(w.problem, ansi_to_utf8(field_text(entry, w.key_width)).c_str()),
          Icon::warning);
    }
  }
  return true;
}

}  // namespace

StoreTestResult test_stores(StoreSet& stores, Host& host) {
  StoreTestResult r;
  const Walk articles{kArticleData,
                      kArticleIndex,
                      kArticleEntrySize,
                      kArticleKeySize,
                      kArticleRecordSize,
                      kArticleProblemFormat,
                      0};
  const Walk texts{kTextData,          kTextIndex, kTextEntrySize, kTextKeyStringSize, kTextKeySize,
                   kTextProblemFormat, 50};
  if (!walk(stores.articles().keyed(), host, articles, &r.problems) ||
      !walk(stores.texts().keyed(), host, texts, &r.problems)) {
    r.cancelled = true;
  }
  host.show_message(kCaption, kTestFinishedText, Icon::warning);
  return r;
}

}  // namespace dn
