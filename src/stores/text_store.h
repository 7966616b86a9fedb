// The text store: the long texts of the articles ("}" + article number), the text blocks
// ("{" + number) and the insert texts with "$" fields ("|" + number). TEXT.DAT holds each
// text as its 20-byte text key followed by the body (text and NUL, CR LF line ends);
// TEXT.IDX holds 22-byte entries (key string of 17 bytes, a zero byte, 32-bit offset) in
// the case-insensitive key order, the marker being part of the key.
//
// Like the article store it has a file mode (the default: every change reaches TEXT.IDX at
// once) and a memory mode for bulk work (the copy is the authority until text_flush_index).
//
// The buffer `text_block` (64,400 bytes) belongs to the store: text_read with target
// to_text_block fills it and text_write takes the body from it (the import collects a text
// there before writing it). Readers that want a text as a value of their own read it into
// a string instead; the article lookups (ArticleStore::article_read) do, and
// assemble_long_text works on its own strings, so neither touches `text_block`.
// Threads: one thread at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "stores/keyed_store.h"
#include "stores/records.h"

namespace dn {

class TextStore {
 public:
  enum Target { key_only = 0, to_text_block = 1 };

  TextStore(Env& env, std::string data_dir);

  Status open() { return store_.create_or_open(); }

  // True and the position when a text with an equal key string (bytes 0 to 16) exists.
  bool text_find(const TextKey& key, std::int32_t* position);
  // False when position is outside 0..text_last() or the text is damaged (offset past the
  // end, negative length); else the stored key into *key_out, current_text_entry, and for
  // target to_text_block the body into text_block followed by two NULs. A body longer than
  // the buffer is cut at its end.
  bool text_read(TextKey* key_out, std::int32_t position, int target);
  // The same with the body into *body: its text up to the first NUL, cut like a read into
  // text_block. False as above, and *body is then empty.
  bool text_read(TextKey* key_out, std::int32_t position, std::string* body);
  // Insert: appends key and body (the first body-length bytes of text_block) and inserts the
  // entry. Overwrite (insert false): writes key and body over the text read last when the
  // body is not longer than the stored one; a longer body is appended and the entry of the
  // text read last moved to it, as an insert would place it (a failure when that entry is
  // no longer in the index). *position receives the entry's place after an insert or a
  // move. A body length beyond 32,767 or beyond the buffer is cut so that it fits (the last
  // byte a NUL). A moved entry becomes current_text_entry.
  Status text_write(TextKey key, std::int32_t* position, bool insert);
  // Removes the entry; the position variable becomes max(position - 1, 0).
  Status text_remove(std::int32_t* position);
  Status text_flush_index() { return store_.flush_index(); }

  std::int32_t text_last() const { return store_.last(); }
  bool in_memory() const { return store_.in_memory(); }
  void set_in_memory(bool on) { store_.set_in_memory(on); }
  const char* current_text_entry() const { return current_entry_; }

  // The text that is shown for an article's stored long text (up to its first NUL): its
  // "~"-ended segments expanded, "}" free lines (at most 43 characters each), "{" text
  // blocks, "|" insert texts filled from the value segment behind them. Texts named but not
  // stored are left out; the result is cut at kTextBufferSize - 1 characters. *shown
  // (which must not hold `stored`) is replaced; its memory is reused.
  void assemble_long_text(std::string_view stored, std::string* shown);

  // Made (zero-filled) at its first use: a store that is only read costs no 64 KB.
  char* text_block();
  const char* text_block() const;

  const Status& last_error() const { return last_error_; }
  void clear_error() { last_error_ = {}; }
  KeyedStore& keyed() { return store_; }

 private:
  // Where a read puts the body: a buffer of kTextBufferSize bytes (the body and two NULs),
  // a string (the body up to its first NUL), or nowhere (both null).
  struct BodyOut {
    char* buffer = nullptr;
    std::string* text = nullptr;
  };
  bool read_text(TextKey* key_out, std::int32_t position, BodyOut body);

  KeyedStore store_;
  char current_entry_[kTextEntrySize] = {};
  mutable std::vector<char> text_block_;
  Status last_error_;
};

// Fills the "$" runs of an insert text from a value string: each run takes the characters
// of the next value up to its "$"; places left over become blanks; the character behind a
// value is skipped; filling stops when the values are used up (later runs keep their "$").
// A value string that ends inside a run leaves the rest of that run blank.
void fill_insert_fields(char* text, std::string_view values);

}  // namespace dn
