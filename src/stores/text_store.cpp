/*
 * Reads, writes and assembles the texts of TEXT.DAT, each a 20-byte TextKey followed by its body,
 * through a keyed store whose index entries point at them. read_text remembers the index entry of
 * the text read last, and text_write without insert overwrites that text, so an in-place write
 * needs a successful read before it. Bodies travel through the lazily allocated text_block.
 * assemble_long_text builds a shown long text from own texts, text blocks and insert texts with
 * their "$" fields filled.
 */
#include "stores/text_store.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace dn {

namespace {

// Appends at most `max` characters of s to an assembled text, cutting it at
// kTextBufferSize - 1 characters.
void append_cut(std::string& out, std::string_view s, std::size_t max) {
  // Only append_cut adds to an assembled text, so out stays within kTextBufferSize - 1 characters;
  // with 64390 already there, room is 9.
  const std::size_t room = kTextBufferSize - 1 - out.size();
  out.append(s.data(), std::min({s.size(), max, room}));
}

}  // namespace

TextStore::TextStore(Env& env, std::string data_dir)
    : store_(env, std::move(data_dir),
             StoreLayout{kTextIndex, kTextData, kTextEntrySize, kTextKeyStringSize, false,
                         IndexWrites::each_change, true}) {}

const char* TextStore::text_block() const {
  if (text_block_.empty()) text_block_.assign(kTextBufferSize, 0);
  return text_block_.data();
}

char* TextStore::text_block() {
  return const_cast<char*>(std::as_const(*this).text_block());
}

bool TextStore::text_find(const TextKey& key, std::int32_t* position) {
  TextKey k = key;
  // Byte 16 ends the 15-character number, so the search key is marker, number and NUL, whatever
  // the caller left there.
  k.bytes[16] = 0;
  Status s;
  bool found = store_.find(k.bytes.data(), position, &s);
  keep_first(last_error_, s);
  return found;
}

bool TextStore::text_read(TextKey* key_out, std::int32_t position, int target) {
  return read_text(key_out, position, {target == to_text_block ? text_block() : nullptr});
}

bool TextStore::text_read(TextKey* key_out, std::int32_t position, std::string* body) {
  body->clear();
  return read_text(key_out, position, {nullptr, body});
}

bool TextStore::read_text(TextKey* key_out, std::int32_t position, BodyOut body) {
  Status s = store_.refresh();
  if (!s.ok()) {
    keep_first(last_error_, s);
    return false;
  }
  if (position < 0 || position > store_.last()) return false;
  char* buf = body.buffer;
  const bool want_body = buf != nullptr || body.text != nullptr;
  if (buf) buf[0] = buf[1] = 0;
  const std::int64_t offset = store_.entry_offset(position);
  // Key and the start of the body in one read; most bodies are short.
  char head[kTextKeySize + 492];
  std::size_t got = 0;
  // The key and up to 492 body bytes arrive in one 512-byte read; without a body, only the 20 key
  // bytes are asked for.
  s = store_.read_data_some(offset, head, want_body ? sizeof head : kTextKeySize, &got);
  if (s.ok() && got < kTextKeySize)
    s = Status::error(ErrorKind::damaged, store_.data_path(), 0, "text beyond the end");
  TextKey key;
  if (s.ok()) std::memcpy(key.bytes.data(), head, kTextKeySize);
  if (s.ok() && want_body) {
    const std::int16_t length = key.body_length();
    if (length < 0) {
      s = Status::error(ErrorKind::damaged, store_.data_path(), 0, "negative text length");
    } else {
      const std::size_t n =
          std::min<std::size_t>(static_cast<std::size_t>(length), kTextBufferSize - 2);
      // With a full 512-byte head, a 100-byte body is copied from it (20 + 100 <= 512); a 600-byte
      // one is read from the file at offset + 20.
      const bool in_head = kTextKeySize + n <= got;
      const std::int64_t body_offset = offset + static_cast<std::int64_t>(kTextKeySize);
      if (buf) {
        if (in_head) {
          std::memcpy(buf, head + kTextKeySize, n);
        } else {
          s = store_.read_data(body_offset, buf, n);
        }
        if (s.ok()) {
          buf[n] = 0;
          buf[n + 1] = 0;
        } else {
          buf[0] = 0;
        }
      } else {
        std::string& text = *body.text;
        if (in_head) {
          text.assign(head + kTextKeySize, n);
        } else {
          text.resize(n);
          s = store_.read_data(body_offset, text.data(), n);
        }
        // The stored length counts the body's NUL, so the string is cut at its first NUL; a failed
        // read leaves it empty.
        text.resize(s.ok() ? field_text(text.data(), text.size()).size() : 0);
      }
    }
  }
  if (!s.ok()) {
    keep_first(last_error_, s);
    return false;
  }
  // Only a successful read sets the entry that a later in-place text_write replaces, and only then
  // is key_out written.
  std::memcpy(current_entry_, store_.entry(position), kTextEntrySize);
  *key_out = key;
  return true;
}

Status TextStore::text_write(TextKey key, std::int32_t* position, bool insert) {
  std::int32_t length = key.body_length();
  if (length < 0) length = 0;
  const std::int32_t limit = std::min<std::int32_t>(kMaxTextBody, kTextBufferSize);
  if (length > limit) length = limit;
  // The body comes from text_block; its last byte is forced to NUL, so a length of 5 stores four
  // characters and the terminator.
  if (length > 0) text_block()[static_cast<std::size_t>(length) - 1] = 0;
  key.set_body_length(static_cast<std::int16_t>(length));
  key.bytes[16] = 0;
  if (insert) {
    return store_.insert(key.bytes.data(), key.bytes.data(), kTextKeySize, text_block(),
                         static_cast<std::size_t>(length), position);
  }
  Status s = store_.refresh();
  if (!s.ok()) return s;
  // The last four bytes of the entry of the text read last give its offset in the data file.
  const std::int64_t offset = load_i32(current_entry_ + kTextEntrySize - 4);
  // Only a body that fits the place of the stored one is written there: a longer one would
  // run into the text behind it. It is appended instead, and the entry moves to it.
  TextKey stored;
  s = store_.read_data(offset, stored.bytes.data(), kTextKeySize);
  if (!s.ok()) return s;
  if (length > stored.body_length()) {
    std::int32_t at = 0;
    if (!store_.find_entry(current_entry_, &at, &s)) {
      if (s.ok())
        s = Status::error(ErrorKind::bad_input, store_.index_path(), 0,
                          "text to replace not found");
      return s;
    }
    s = store_.insert(key.bytes.data(), key.bytes.data(), kTextKeySize, text_block(),
                      static_cast<std::size_t>(length), position, at);
    // A later write over "the text read last" goes to the moved text, not to its old place.
    if (s.ok()) std::memcpy(current_entry_, store_.entry(*position), kTextEntrySize);
    return s;
  }
  s = store_.write_data(offset, key.bytes.data(), kTextKeySize);
  if (s.ok() && length > 0)
    s = store_.write_data(offset + static_cast<std::int64_t>(kTextKeySize), text_block(),
                          static_cast<std::size_t>(length));
  return s;
}

Status TextStore::text_remove(std::int32_t* position) {
  Status s = store_.remove(*position);
  // The position steps back to the text before the removed one, never below 0: removing at 3
  // leaves 2, and removing at 0 leaves 0.
  if (s.ok()) *position = *position > 0 ? *position - 1 : 0;
  return s;
}

void fill_insert_fields(char* text, std::string_view values) {
  const std::size_t m = values.size();
  std::size_t j = 0;
  // Each run of "$" is a field, filled in place by the next "$"-separated value, with a shorter
  // value padded with spaces: "L=$$$ m" with "12$7" becomes "L=12  m". Once the values run out,
  // later runs keep their "$".
  for (char* p = text; *p != 0;) {
    if (*p != '$') {
      ++p;
      continue;
    }
    for (; *p == '$'; ++p) {
      if (j < m && values[j] != '$') {
        *p = values[j++];
      } else {
        *p = ' ';
      }
    }
    ++j;  // the separator behind the value
    if (j >= m) return;
  }
}

void TextStore::assemble_long_text(std::string_view stored, std::string* shown) {
  stored = stored.substr(0, stored.find('\0'));
  std::string& out = *shown;
  out.clear();
  std::string block;       // the pending insert text (or a text block just read)
  std::string remembered;  // key string of the pending insert text

  auto append_pending = [&] {
    if (!block.empty()) {
      append_cut(out, block, kTextBufferSize);
      block.clear();
    }
  };
  // The number is the segment after its marker, at most 15 characters; next_segment never yields
  // an empty segment.
  auto make_key = [](char marker, std::string_view seg) {
    TextKey k;
    k.set(marker, seg.substr(1, std::min<std::size_t>(seg.size() - 1, 15)));
    return k;
  };

  // The segments end with "~"; the first empty one ends the work.
  std::size_t pos = 0;
  auto next_segment = [&](std::string_view* seg) {
    if (pos >= stored.size()) return false;
    std::size_t end = stored.find('~', pos);
    if (end == std::string_view::npos) end = stored.size();
    *seg = stored.substr(pos, end - pos);
    pos = end + 1;
    return !seg->empty();
  };

  std::string_view seg;
  // A segment starting with "}" adds up to 43 characters of its own text, "{" adds a whole text
  // block, and "|" adds an insert text filled with the values of the segment after it; other
  // segments add nothing.
  while (next_segment(&seg)) {
    const char marker = seg[0];
    if (marker == kOwnTextMarker) {
      append_pending();
      append_cut(out, seg.substr(1), 43);
      remembered.clear();
    } else if (marker == kTextBlockMarker) {
      append_pending();
      remembered.clear();
      TextKey key = make_key(kTextBlockMarker, seg);
      std::int32_t p = 0;
      TextKey stored_key;
      if (text_find(key, &p) && text_read(&stored_key, p, &block)) {
        append_cut(out, block, kTextBufferSize);
        block.clear();
      }
    } else if (marker == kInsertTextMarker) {
      TextKey key = make_key(kInsertTextMarker, seg);
      std::string_view values;
      const bool more = next_segment(&values);
      std::int32_t p = 0;
      if (text_find(key, &p)) {
        // The same insert text again keeps filling the next fields of the pending copy, so
        // "|7~a$b~|7~c~" fills its first three fields; a different insert text first appends the
        // pending copy.
        if (std::string(key.key_string()) != remembered) {
          append_pending();
          TextKey stored_key;
          if (text_read(&stored_key, p, &block)) remembered = std::string(stored_key.key_string());
        }
        if (!values.empty() && !block.empty()) fill_insert_fields(block.data(), values);
      }
      // A missing or empty values segment ends the walk; the pending insert text is still appended
      // after the loop.
      if (!more) break;
    }
  }
  append_pending();
}

}  // namespace dn
