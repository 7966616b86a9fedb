#include "maintenance/reorganise.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "maintenance/index_check.h"
#include "platform/buffered_file.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/data_file.h"
#include "stores/key_order.h"
#include "stores/records.h"
#include "stores/store_swap.h"
#include "stores/text_store.h"

namespace dn {

namespace {

struct StoreKind {
  const char* data_name;
  const char* index_name;
  std::size_t entry_size;
  std::size_t key_width;
  bool texts;
  const char* question;
  const char* mismatch;  // record key, entry key
  const char* missing;   // entry key
};

const StoreKind kArticles{kArticleData,
                          kArticleIndex,
                          kArticleEntrySize,
                          kArticleKeySize,
                          false,
                          kReorganiseArticlesQuestion,
                          kArticleMismatchFormat,
                          kArticleMissingFormat};

const StoreKind kTexts{kTextData,
                       kTextIndex,
                       kTextEntrySize,
                       kTextKeyStringSize,
                       true,
                       kReorganiseTextsQuestion,
                       kTextMismatchFormat,
                       kTextMissingFormat};

std::string key_text(const char* p, std::size_t width) {
  return ansi_to_utf8(field_text(p, width));
}

struct FreeDeleter {
  void operator()(char* p) const { std::free(p); }
};

// The entries are sorted by an in-place quicksort with the middle entry as pivot, so that
// equal keys end in the same order as in every other copy of these files. The smaller part
// is sorted first by recursion and the larger one in the loop, which keeps the stack
// shallow; the parts are disjoint, so the result is the same as sorting them in any order.
void sort_entries(char* e, std::size_t es, std::size_t kw, std::int64_t lo, std::int64_t hi) {
  std::unique_ptr<char[]> pivot(new char[es]);
  std::unique_ptr<char[]> tmp(new char[es]);
  while (lo < hi) {
    std::memcpy(pivot.get(), e + ((lo + hi) / 2) * es, es);
    std::int64_t i = lo, j = hi;
    while (i <= j) {
      while (compare_keys(e + i * es, pivot.get(), kw) < 0) ++i;
      while (compare_keys(pivot.get(), e + j * es, kw) < 0) --j;
      if (i <= j) {
        std::memcpy(tmp.get(), e + i * es, es);
        std::memcpy(e + i * es, e + j * es, es);
        std::memcpy(e + j * es, tmp.get(), es);
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) sort_entries(e, es, kw, lo, j);
      lo = i;
    } else {
      if (i < hi) sort_entries(e, es, kw, i, hi);
      hi = j;
    }
  }
}

ReorganiseResult reorganise(KeyedStore& store, Host& host, bool ask, const StoreKind& k) {
  ReorganiseResult r;
  auto fail = [&](const char* text, const Status& s) {
    r.result = 0;
    r.failure = s;
    host.show_message(kCaption, with_failure(text, s), Icon::warning);
    return r;
  };
  if (ask && !host.ask_yes_no(kCaption, k.question, Icon::question, true)) return r;

  Env& env = store.env();
  const std::string& dir = store.data_dir();
  const std::size_t es = k.entry_size;
  // A swap that could not be finished keeps its copy until the next start finishes it.
  if (env.file_exists(dir + kSwapMarker)) {
    return fail(kCopyNotCreatedText,
                Status::error(ErrorKind::io, dir + kSwapMarker, 0, "unfinished swap"));
  }
  Status s = store.close_files();
  if (!s.ok()) return fail(kCopyNotCreatedText, s);

  DataFile old_data(env, dir + k.data_name, DataFile::Access::read);
  std::unique_ptr<File> old_index, copy_data, copy_index;
  s = old_data.open();
  if (s.ok()) s = env.open_file(dir + k.index_name, OpenMode::read, &old_index);
  if (!s.ok()) return fail(kCopyNotCreatedText, s);
  s = env.open_file(dir + kCopyIndex, OpenMode::create, &copy_index);
  if (s.ok()) s = env.open_file(dir + kCopyData, OpenMode::create, &copy_data);
  if (!s.ok()) return fail(kCopyNotCreatedText, s);
  auto drop_copy = [&] {
    copy_data.reset();
    copy_index.reset();
    (void)env.remove_file(dir + kCopyData);
    (void)env.remove_file(dir + kCopyIndex);
  };

  // The header, checked against the file: a damaged one is reported, and the entries the
  // file holds are taken as far as they can be read (behind a negative header all of them).
  IndexShape shape;
  std::int64_t data_len = 0;
  s = read_index_shape(*old_index, es, &shape);
  if (s.ok()) s = old_data.length(&data_len);
  if (!s.ok()) return fail(kCopyNotCreatedText, s);
  if (shape.sound() && shape.header < 0) {
    drop_copy();
    r.result = 1;
    return r;
  }
  if (!shape.sound()) {
    host.show_message(kCaption,
                      describe_index_damage(k.index_name, shape) + " " + kReadableEntriesTakenText,
                      Icon::warning);
  }
  const std::int64_t last = shape.readable_entries() - 1;
  // Behind a negative header the file's left-over slots are taken too; those that repeat
  // an entry already taken name the same record and are passed over.
  const bool skip_repeats = shape.hides_entries();
  std::unordered_set<std::int64_t> taken;
  const std::size_t count = static_cast<std::size_t>(last + 1);
  std::unique_ptr<char, FreeDeleter> entries(
      static_cast<char*>(std::malloc(std::max<std::size_t>(count * es, 1))));
  if (!entries) {
    drop_copy();
    host.show_message(kCaption, kTooLittleMemoryText, Icon::warning);
    return r;
  }
  if (count > 0) s = old_index->read_exact(4, entries.get(), count * es);
  old_index.reset();
  if (!s.ok()) {
    drop_copy();
    return fail(kCopyNotCreatedText, s);
  }

  // Copy every record that carries its entry's key; the kept entries are packed to the
  // front of the buffer with their new offsets.
  AppendWriter out(copy_data.get());
  std::int64_t new_highest = -1;
  std::string body;
  char record[kArticleRecordSize];
  for (std::size_t i = 0; i < count; ++i) {
    const int percent = walk_percent(i, last + 1);
    if (host.progress_poll(percent)) {
      r.cancelled = true;
      break;
    }
    char* entry = entries.get() + i * es;
    const std::int64_t offset = load_i32(entry + es - 4);
    if (skip_repeats && taken.count(offset) != 0) continue;
    bool present = offset >= 0 && offset < data_len;
    std::size_t record_size = k.texts ? kTextKeySize : kArticleRecordSize;
    // A record the file does not hold whole is dropped; one that cannot be read (an I/O
    // error) ends the copy: dropping it would lose an article that is there.
    Status read;
    if (present) read = old_data.read(offset, record, record_size);
    if (present && read.ok() && k.texts) {
      const std::int16_t length = load_i16(record + 18);
      body.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
      if (length < 0) read = Status::error(ErrorKind::damaged, old_data.path(), 0, "length");
      if (read.ok())
        read = old_data.read(offset + static_cast<std::int64_t>(kTextKeySize), body.data(),
                             body.size());
    }
    if (!read.ok() && read.kind() != ErrorKind::damaged) {
      s = read;
      break;
    }
    present = present && read.ok();
    if (!present) {
      ++r.dropped;
      host.show_message(kCaption, format_text(k.missing, key_text(entry, k.key_width).c_str()),
                        Icon::warning);
      continue;
    }
    if (compare_keys(record, entry, k.key_width) != 0) {
      ++r.dropped;
      host.show_message(kCaption,
                        format_text(k.mismatch, key_text(record, k.key_width).c_str(),
                                    key_text(entry, k.key_width).c_str()),
                        Icon::warning);
      continue;
    }
    if (skip_repeats) taken.insert(offset);
    ++new_highest;
    char* kept = entries.get() + static_cast<std::size_t>(new_highest) * es;
    std::memmove(kept, entry, es);
    store_i32(kept + es - 4, static_cast<std::int32_t>(out.length()));
    s = out.append(record, record_size);
    if (s.ok() && k.texts) s = out.append(body.data(), body.size());
    if (!s.ok()) break;
  }
  (void)old_data.close();  // read only: nothing to write
  if (s.ok()) s = out.flush();
  if (!s.ok()) {
    copy_data.reset();
    copy_index.reset();
    return fail(kCopyNotCreatedText, s);
  }
  if (r.cancelled) {
    // The copy stays on disk as it is; the store is untouched.
    (void)store.reload();
    return r;
  }

  if (new_highest > 0) sort_entries(entries.get(), es, k.key_width, 0, new_highest);
  AppendWriter index_out(copy_index.get());
  char header[4];
  store_i32(header, static_cast<std::int32_t>(new_highest));
  s = index_out.append(header, 4);
  if (s.ok()) s = index_out.append(entries.get(), static_cast<std::size_t>(new_highest + 1) * es);
  if (s.ok()) s = index_out.flush();
  if (s.ok()) s = copy_data->sync();
  if (s.ok()) s = copy_index->sync();
  copy_data.reset();
  copy_index.reset();
  if (!s.ok()) return fail(kCopyNotCreatedText, s);

  s = swap_in_copy(env, dir, k.data_name, k.index_name);
  if (!s.ok() && env.file_exists(dir + kSwapMarker)) {
    // Half swapped: the next start finishes it; until then the store stays shut.
    store.block(s);
    return fail(kSwapPendingText, s);
  }
  Status reloaded = store.reload();
  if (!s.ok()) return fail(kCopyNotOpenedText, s);
  if (!reloaded.ok()) return fail(kCopyNotOpenedText, reloaded);
  r.result = 1;
  return r;
}

}  // namespace

ReorganiseResult reorganise_articles(StoreSet& stores, Host& host, bool ask) {
  return reorganise(stores.articles().keyed(), host, ask, kArticles);
}

ReorganiseResult reorganise_texts(StoreSet& stores, Host& host, bool ask) {
  return reorganise(stores.texts().keyed(), host, ask, kTexts);
}

}  // namespace dn
