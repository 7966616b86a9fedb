// The article store: ARTIKEL.DAT holds 302-byte article records, ARTIKEL.IDX 20-byte
// entries (the record's first 16 bytes, i.e. the article number, and the record's 32-bit
// offset) in the case-insensitive order of the article numbers. Positions (0-based places
// in that order) are the handles by which callers name articles.
//
// Modes (article_index_in_memory): start-up loads the index and switches to memory mode,
// in which the copy is the authority and article_flush_index writes it back; in file mode
// every change reaches ARTIKEL.IDX at once (hand edits). Equal keys are kept side by side.
//
// article_read at lookup level 1 also fills main_group_record and product_group_record from
// the product-group store; at level 2 also the text store's long_text (the article's own
// long text, assembled) and text_block (the text block named by its long-text key).
//
// Errors: the truth-valued operations (find, read) report a failure by their result and
// keep the first Status in last_error(); writes return their Status.
// Threads: one thread at a time.
#pragma once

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
  // False when position is outside 0..article_last() (out untouched) or the record cannot
  // be read whole; else the record, current_article_entry and the lookups of the level.
  bool article_read(ArticleRecord* out, std::int32_t position, int level = 0);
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

  // Lookup results of article_read (levels 1 and 2).
  GroupRecord main_group_record;
  GroupRecord product_group_record;
  // Whether the two records came from the product-group store (not just the article's code).
  bool main_group_found = false;
  bool product_group_found = false;

  const Status& last_error() const { return last_error_; }
  void clear_error() { last_error_ = {}; }
  KeyedStore& keyed() { return store_; }

 private:
  void lookup_groups(const ArticleRecord& rec);
  void lookup_texts(const ArticleRecord& rec);

  KeyedStore store_;
  GroupStore* groups_ = nullptr;
  TextStore* texts_ = nullptr;
  char current_entry_[kArticleEntrySize] = {};
  Status last_error_;
};

}  // namespace dn
