// The article store: ARTIKEL.DAT holds 302-byte article records, ARTIKEL.IDX 20-byte
// entries (the record's first 16 bytes, i.e. the article number, and the record's 32-bit
// offset) in the case-insensitive order of the article numbers. Positions (0-based places
// in that order) are the handles by which callers name articles.
//
// Modes (article_index_in_memory): start-up loads the index and switches to memory mode,
// in which the copy is the authority and article_flush_index writes it back; in file mode
// every change reaches ARTIKEL.IDX at once (hand edits). Equal keys are kept side by side.
//
// article_read into an ArticleView (stores/article_view.h) returns the record together with
// what it looked up at lookup level 1 (the group records from the product-group store) or 2
// (also the text block and the assembled own long text from the text store), as a value of
// the caller's; the store keeps nothing of it.
//
// Errors: the truth-valued operations (find, read) report a failure by their result and
// keep the first Status in last_error(); writes return their Status.
// Threads: one thread at a time.
#pragma once

#include "stores/article_view.h"
#include "stores/keyed_store.h"
#include "stores/records.h"

namespace dn {

class GroupStore;
class TextStore;

class ArticleStore {
 public:
  ArticleStore(Env& env, std::string data_dir);

  // The stores that article_read consults at lookup levels 1 and 2 (may stay unset for
  // level 0 only). Not owned.
  void attach_lookups(GroupStore* groups, TextStore* texts) {
    groups_ = groups;
    texts_ = texts;
  }

  Status open() { return store_.create_or_open(); }

  // True and the position when an entry whose key equals the record's article number
  // (case-insensitive) exists. In file mode the index is reloaded first if it changed.
  bool article_find(const ArticleRecord& key, std::int32_t* position);
  // False when position is outside 0..article_last() or the record cannot be read whole
  // (*out untouched either way); else the record and current_article_entry.
  bool article_read(ArticleRecord* out, std::int32_t position);
  // article_read for a caller that ends on a failure: ok, or why the record could not be
  // read (last_error(), which it clears, or `damaged` for an entry without a record).
  Status article_read_status(ArticleRecord* out, std::int32_t position);
  // The same into out->record, followed by the lookups of `level` (0, 1 or 2; see
  // article_view.h). False: *out untouched. A lookup that fails is kept in last_error().
  bool article_read(ArticleView* out, std::int32_t position, int level);
  // The lookups of `level` for the record in view->record (read by the caller), replacing
  // every looked-up field of the view. A group or text that is missing, or cannot be read,
  // leaves its field empty; the result is the first failure to read one (ok when every
  // lookup could be made, found or not).
  Status look_up(ArticleView* view, int level);
  // Insert: appends the record (offset 0 in an empty store) and inserts its entry; *position
  // receives the new place. Update: *position names the entry as it was; with an equal key
  // (letters in any case) the record is rewritten in place, else the entry is removed and
  // the record inserted anew, *position following it. Byte 15 is always written as 0.
  Status article_write(const ArticleRecord& record, std::int32_t* position, bool insert);
  // Removes the entry at position; the record stays in ARTIKEL.DAT as dead space.
  Status article_remove(std::int32_t position);
  Status article_flush_index() { return store_.flush_index(); }

  std::int32_t article_last() const { return store_.last(); }
  bool article_index_in_memory() const { return store_.in_memory(); }
  void set_article_index_in_memory(bool on) { store_.set_in_memory(on); }
  const char* current_article_entry() const { return current_entry_; }

  const Status& last_error() const { return last_error_; }
  void clear_error() { last_error_ = {}; }
  KeyedStore& keyed() { return store_; }

 private:
  void look_up_groups(ArticleView* view);
  void look_up_texts(ArticleView* view);

  KeyedStore store_;
  GroupStore* groups_ = nullptr;
  TextStore* texts_ = nullptr;
  char current_entry_[kArticleEntrySize] = {};
  Status last_error_;
};

}  // namespace dn
