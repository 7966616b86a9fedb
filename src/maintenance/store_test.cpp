#include "maintenance/store_test.h"

#include <memory>

#include "maintenance/index_check.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/data_file.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/records.h"
#include "stores/text_store.h"

namespace dn {

namespace {

struct Walk {
  KeyedStore* store;
  std::size_t record_bytes;  // bytes at the entry's offset that must be there whole
  bool texts;                // those bytes are a text key, followed by a body of its length
  const char* problem;       // "Probleme mit ... Nr: %s"
  const char* advice;        // behind the sentence on a header that does not fit
  int first_percent;
  int span;
};

// The key of an entry as the user reads it: a product-group key is the main group, a NUL
// possibly inside it, and the product group behind it.
std::string key_text(const KeyedStore& store, const char* entry) {
  const StoreLayout& l = store.layout();
  if (!l.whole_field_keys) return ansi_to_utf8(field_text(entry, l.key_width));
  std::string text = ansi_to_utf8(field_text(entry, 3));
  const std::string_view product = field_text(entry + 3, l.key_width - 3);
  if (!product.empty()) text += " " + ansi_to_utf8(product);
  return text;
}

// Walks one index file: a header that does not fit the file is reported, then every entry
// the file holds (behind a negative header all of them, as a reorganisation takes them) is
// checked, each bad one reported. Returns false on ESC.
bool walk(const Walk& w, Host& host, int* problems) {
  KeyedStore& store = *w.store;
  Env& env = store.env();
  (void)store.close_files();
  auto report = [&](const std::string& text) {
    ++*problems;
    host.show_message(kCaption, text, Icon::warning);
  };
  std::unique_ptr<File> index;
  Status s = env.open_file(store.index_path(), OpenMode::read, &index);
  IndexShape shape;
  if (s.ok()) s = read_index_shape(*index, store.layout().entry_size, &shape);
  index.reset();
  if (!s.ok()) {
    report(describe_failure(s));
    return true;
  }
  if (!shape.sound()) {
    report(describe_index_damage(store.layout().index_name, shape) + " " + w.advice);
  }
  const std::int64_t count = shape.readable_entries();
  // Both files are read through a window: a walk over a million entries costs a few
  // hundred reads.
  DataFile entries(env, store.index_path(), DataFile::Access::read);
  DataFile records(env, store.data_path(), DataFile::Access::read);
  std::int64_t data_length = 0;
  s = records.length(&data_length);
  if (!s.ok()) {
    // Without the data file no entry can be checked: one report, not one per entry.
    if (count > 0) report(describe_failure(s));
    return true;
  }
  const std::size_t es = store.layout().entry_size;
  char entry[kTextEntrySize];
  char record[kArticleRecordSize];
  for (std::int64_t i = 0; i < count; ++i) {
    if (host.progress_poll(w.first_percent + walk_percent(i, count, w.span))) return false;
    s = entries.read(4 + i * static_cast<std::int64_t>(es), entry, es);
    if (!s.ok()) {
      report(describe_failure(s));
      break;
    }
    const std::int64_t offset = load_i32(entry + es - 4);
    bool sound =
        records.read(offset, record, w.record_bytes).ok() && store.compare(record, entry) == 0;
    if (sound && w.texts) {
      const std::int16_t body = load_i16(record + 18);
      sound = body >= 0 && offset + static_cast<std::int64_t>(kTextKeySize) + body <= data_length;
    }
    if (!sound) report(format_text(w.problem, key_text(store, entry).c_str()));
  }
  return true;
}

}  // namespace

StoreTestResult test_stores(StoreSet& stores, Host& host) {
  StoreTestResult r;
  const Walk walks[] = {
      {&stores.articles().keyed(), kArticleRecordSize, false, kArticleProblemFormat,
       kReorganiseArticlesAdvice, 0, 50},
      {&stores.texts().keyed(), kTextKeySize, true, kTextProblemFormat, kReorganiseTextsAdvice, 50,
       50},
      // The small group stores come last. They have no reorganisation: importing their
      // file again mends them.
      {&stores.groups().keyed(), kGroupRecordSize, false, kGroupProblemFormat,
       kImportGroupsAgainAdvice, 100, 0},
      {&stores.discounts().keyed(), kDiscountRecordSize, false, kDiscountProblemFormat,
       kImportDiscountsAgainAdvice, 100, 0},
  };
  for (const Walk& w : walks) {
    if (!walk(w, host, &r.problems)) {
      r.cancelled = true;
      break;
    }
  }
  host.show_message(kCaption, kTestFinishedText, Icon::warning);
  return r;
}

}  // namespace dn
