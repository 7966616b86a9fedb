/*
 * Writes the listings of the text index and then the article index, each into a newly created
 * file, one "n: key" line per entry. An entry whose key is not below the next one's is flagged,
 * and the question gets the keys of the neighbouring entries.
 */
#include "shell/index_listing.h"

#include "platform/buffered_file.h"
#include "platform/codepage.h"
#include "stores/article_store.h"
#include "stores/keyed_store.h"
#include "stores/records.h"
#include "stores/text_store.h"

namespace dn {

namespace {

constexpr std::size_t kListedKeyChars = 15;

std::string_view listed_key(const KeyedStore& index, std::int32_t n) {
  return field_text(index.entry(n), kListedKeyChars);
}

std::string question_text(const KeyedStore& index, std::int32_t n) {
  std::string text = std::to_string(n) + ": ";
  // The window covers n-1 to n+2 where those entries exist; with last 5 and n 4 it covers entries
  // 3 to 5. n+1 always exists, because only entries below last are flagged.
  const std::int32_t first = n > 0 ? n - 1 : n;
  const std::int32_t last = n + 2 <= index.last() ? n + 2 : n + 1;
  for (std::int32_t i = first; i <= last; ++i) {
    text += ansi_to_utf8(listed_key(index, i));
    if (i < last) text += '\n';
  }
  return text;
}

Status list_index(Env& env, KeyedStore& index, const std::string& path,
                  const DisorderQuestion& disorder) {
  // The copy in memory is what is listed; in file mode it is brought up to date first.
  Status s = index.refresh();
  if (!s.ok()) return s;
  std::unique_ptr<File> file;
  s = env.open_file(path, OpenMode::create, &file);
  if (!s.ok()) return s;
  AppendWriter out(file.get());
  std::string line;
  const std::int32_t last = index.last();
  for (std::int32_t n = 0; n <= last; ++n) {
    line = std::to_string(n);
    line += ": ";
    // The key goes to the file as stored, while the question converts it to UTF-8.
    line += listed_key(index, n);
    line += '\n';
    // Equal neighbouring keys count as out of order too (>= 0).
    const bool out_of_order = n < last && index.compare(index.entry(n), index.entry(n + 1)) >= 0;
    if (out_of_order) line += "******";
    s = out.append(line.data(), line.size());
    if (!s.ok()) return s;
    // Cancel only ends this file. The buffered lines are still flushed and ok is returned, so the
    // article listing is still written.
    if (out_of_order && !disorder(question_text(index, n))) break;
  }
  return out.flush();
}

}  // namespace

Status write_index_listings(StoreSet& stores, const std::string& dir,
                            const DisorderQuestion& disorder) {
  Status s = list_index(stores.env(), stores.texts().keyed(), dir + kTextListingName, disorder);
  if (!s.ok()) return s;
  return list_index(stores.env(), stores.articles().keyed(), dir + kArticleListingName, disorder);
}

}  // namespace dn
