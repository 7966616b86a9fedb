#include "stores/text_store.h"

#include <algorithm>
#include <cstring>

namespace dn {

namespace {

// Appends at most `max` characters of s to a NUL-terminated buffer of kTextBufferSize
// bytes, cutting at its end.
void append_cut(char* buf, std::size_t* len, std::string_view s, std::size_t max) {
  std::size_t room = kTextBufferSize - 1 - *len;
  std::size_t n = std::min({s.size(), max, room});
  std::memcpy(buf + *len, s.data(), n);
  *len += n;
  buf[*len] = 0;
}

}  // namespace

TextStore::TextStore(Env& env, std::string data_dir)
    : store_(env, std::move(data_dir),
             StoreLayout{kTextIndex, kTextData, kTextEntrySize, kTextKeyStringSize, false,
                         IndexWrites::each_change, true}),
      text_block_(kTextBufferSize, 0),
      long_text_(kTextBufferSize, 0),
      assembly_(kTextBufferSize, 0) {}

bool TextStore::text_find(const TextKey& key, std::int32_t* position) {
  TextKey k = key;
  k.bytes[16] = 0;
  Status s;
  bool found = store_.find(k.bytes.data(), position, &s);
  keep_first(last_error_, s);
  return found;
}

bool TextStore::text_read(TextKey* key_out, std::int32_t position, int target) {
  Status s = store_.refresh();
  if (!s.ok()) {
    keep_first(last_error_, s);
    return false;
  }
  if (position < 0 || position > store_.last()) return false;
  char* buf = target == to_text_block  ? text_block()
              : target == to_long_text ? long_text()
                                       : nullptr;
  if (buf) buf[0] = buf[1] = 0;
  const std::int64_t offset = store_.entry_offset(position);
  // Key and the start of the body in one read; most bodies are short.
  char head[kTextKeySize + 492];
  std::size_t got = 0;
  s = store_.read_data_some(offset, head, buf ? sizeof head : kTextKeySize, &got);
  if (s.ok() && got < kTextKeySize)
    s = Status::error(ErrorKind::damaged, store_.data_path(), 0, "text beyond the end");
  TextKey key;
  if (s.ok()) std::memcpy(key.bytes.data(), head, kTextKeySize);
  if (s.ok() && buf) {
    const std::int16_t length = key.body_length();
    if (length < 0) {
      s = Status::error(ErrorKind::damaged, store_.data_path(), 0, "negative text length");
    } else {
      const std::size_t n =
          std::min<std::size_t>(static_cast<std::size_t>(length), kTextBufferSize - 2);
      if (kTextKeySize + n <= got) {
        std::memcpy(buf, head + kTextKeySize, n);
      } else {
        s = store_.read_data(offset + static_cast<std::int64_t>(kTextKeySize), buf, n);
      }
      if (s.ok()) {
        buf[n] = 0;
        buf[n + 1] = 0;
      } else {
        buf[0] = 0;
      }
    }
  }
  if (!s.ok()) {
    keep_first(last_error_, s);
    return false;
  }
  std::memcpy(current_entry_, store_.entry(position), kTextEntrySize);
  *key_out = key;
  return true;
}

Status TextStore::text_write(TextKey key, std::int32_t* position, bool insert) {
  std::int32_t length = key.body_length();
  if (length < 0) length = 0;
  const std::int32_t limit = std::min<std::int32_t>(kMaxTextBody, kTextBufferSize);
  if (length > limit) length = limit;
  if (length > 0) text_block_[static_cast<std::size_t>(length) - 1] = 0;
  key.set_body_length(static_cast<std::int16_t>(length));
  key.bytes[16] = 0;
  if (insert) {
    return store_.insert(key.bytes.data(), key.bytes.data(), kTextKeySize, text_block(),
                         static_cast<std::size_t>(length), position);
  }
  Status s = store_.refresh();
  if (!s.ok()) return s;
  const std::int64_t offset = load_i32(current_entry_ + kTextEntrySize - 4);
  s = store_.write_data(offset, key.bytes.data(), kTextKeySize);
  if (s.ok() && length > 0)
    s = store_.write_data(offset + static_cast<std::int64_t>(kTextKeySize), text_block(),
                          static_cast<std::size_t>(length));
  return s;
}

Status TextStore::text_remove(std::int32_t* position) {
  Status s = store_.remove(*position);
  if (s.ok()) *position = *position > 0 ? *position - 1 : 0;
  return s;
}

void fill_insert_fields(char* text, std::string_view values) {
  const std::size_t m = values.size();
  std::size_t j = 0;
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

void TextStore::assemble_long_text() {
  char* out = assembly_.data();
  std::size_t out_len = 0;
  out[0] = 0;
  char* block = text_block();
  block[0] = 0;
  std::string remembered;  // key string of the pending insert text

  auto append_pending = [&] {
    if (block[0] != 0) {
      append_cut(out, &out_len, block, kTextBufferSize);
      block[0] = 0;
    }
  };
  auto make_key = [](char marker, std::string_view seg) {
    TextKey k;
    k.set(marker, seg.substr(1, std::min<std::size_t>(seg.size() - 1, 15)));
    return k;
  };

  // The stored text is a C string; its segments end with "~".
  const std::string source(long_text());
  std::size_t pos = 0;
  auto next_segment = [&](std::string_view* seg) {
    if (pos >= source.size()) return false;
    std::size_t end = source.find('~', pos);
    if (end == std::string::npos) end = source.size();
    *seg = std::string_view(source).substr(pos, end - pos);
    pos = end + 1;
    return !seg->empty();
  };

  std::string_view seg;
  while (next_segment(&seg)) {
    const char marker = seg[0];
    if (marker == kOwnTextMarker) {
      append_pending();
      append_cut(out, &out_len, seg.substr(1), 43);
      remembered.clear();
    } else if (marker == kTextBlockMarker) {
      append_pending();
      remembered.clear();
      TextKey key = make_key(kTextBlockMarker, seg);
      std::int32_t p = 0;
      TextKey stored;
      if (text_find(key, &p) && text_read(&stored, p, to_text_block)) {
        append_cut(out, &out_len, block, kTextBufferSize);
        block[0] = 0;
      }
    } else if (marker == kInsertTextMarker) {
      TextKey key = make_key(kInsertTextMarker, seg);
      std::string_view values;
      const bool more = next_segment(&values);
      std::int32_t p = 0;
      if (text_find(key, &p)) {
        if (std::string(key.key_string()) != remembered) {
          append_pending();
          TextKey stored;
          if (text_read(&stored, p, to_text_block)) remembered = std::string(stored.key_string());
        }
        if (!values.empty() && block[0] != 0) fill_insert_fields(block, values);
      }
      if (!more) break;
    }
  }
  append_pending();
  std::memcpy(long_text(), out, out_len + 1);
}

}  // namespace dn
