#include "import/text_collector.h"

#include <cstdint>
#include <cstring>

#include "import/text_saver.h"
#include "platform/byte_words.h"

namespace dn {

namespace {

// Widths in characters of a text record's key.
constexpr std::size_t kNumberChars = 15;

// Keys compare this many characters: the whole number of an article's own long text, the
// first 10 characters of a text number.
constexpr std::size_t kOwnTextKeyChars = 15;
constexpr std::size_t kTextNumberKeyChars = 10;

// The most characters one stored text can hold (its body and NUL fit 32,767 bytes).
constexpr std::size_t kTextLimit = static_cast<std::size_t>(kMaxTextBody) - 1;

// The text-store marker of each text record type.
char marker_of(char record_type) {
  switch (record_type) {
    case 'D':
      return kOwnTextMarker;
    case 'T':
      return kTextBlockMarker;
    default:
      return kInsertTextMarker;
  }
}

char* copy_segment_text(char* out, std::string_view s) {
  // Eight bytes at a time: each "~" among them turns into a blank, the rest is copied.
  const char* in = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word = load_word(in + i);
    word ^= (bytes_equal(word, '~') >> 7) * ('~' ^ ' ');
    std::memcpy(out + i, &word, 8);
  }
  for (; i < n; ++i) out[i] = in[i] == '~' ? ' ' : in[i];
  return out + n;
}

}  // namespace

TextCollector::TextCollector() : text_(std::make_unique<char[]>(kTextLimit + 1)) {}

char TextCollector::code_of(char type, const RecordFields<11>& f) {
  char c = first_char(f[2]);
  if (c == '\0' && type == 'T') c = last_code_;  // a "T" goes on with the code before
  if (c == '\0' || !f[3]) return '\0';
  last_code_ = c;
  return c;
}

bool TextCollector::continues(char type, std::string_view key) const {
  const std::size_t compared = type == 'D' ? kOwnTextKeyChars : kTextNumberKeyChars;
  return pending_ && key_.marker() == marker_of(type) &&
         first_chars(key_.number(), compared) == first_chars(key, compared);
}

void TextCollector::take_key(char type, std::string_view key, char code) {
  if (!pending_) {
    pending_ = true;
    length_ = 0;
    text_[0] = '\0';
  }
  key_.set(marker_of(type), first_chars(key, kNumberChars));
  key_.set_processing_code(code);
}

bool TextCollector::append(char type, const RecordFields<11>& f) {
  dropped_ = false;
  if (type == 'D') {
    append_long_text_half(f, 4);
    append_long_text_half(f, 8);
  } else {
    append_line(f[7]);
    append_line(f[10]);
  }
  return !dropped_;
}

Status TextCollector::save(TextSaver& saver) {
  if (!pending_) return {};
  pending_ = false;
  const std::size_t length = length_;
  length_ = 0;
  Status s = saver.save(key_, text_.get(), length);
  text_[0] = '\0';
  return s;
}

void TextCollector::reset() {
  pending_ = false;
  length_ = 0;
  last_code_ = '\0';
}

// One half of a "D" record (fields first..first+3): a reference to a text block ("T"), to
// an insert text with its values ("E"), or a free line ("F").
void TextCollector::append_long_text_half(const RecordFields<11>& f, int first) {
  const Field& number = f[first + 2];
  const Field& text = f[first + 3];
  switch (first_char(f[first + 1])) {
    case 'T':
      if (number) append_segments(kTextBlockMarker, *number, "", std::nullopt);
      break;
    case 'E':
      if (number) append_segments(kInsertTextMarker, *number, "", text);
      break;
    case 'F':
      if (text) append_segments(kOwnTextMarker, *text, "\r\n", std::nullopt);
      break;
    default:
      break;
  }
}

// Appends marker + body + line_end + "~", and then values + "~" when given; all of it or,
// when it does not fit, nothing.
void TextCollector::append_segments(char marker, std::string_view body, std::string_view line_end,
                                    const Field& values) {
  std::size_t need = 1 + body.size() + line_end.size() + 1;
  if (values) need += values->size() + 1;
  if (length_ + need > kTextLimit) {
    dropped_ = true;
    return;
  }
  char* out = text_.get() + length_;
  *out++ = marker;
  out = copy_segment_text(out, body);
  std::memcpy(out, line_end.data(), line_end.size());
  out += line_end.size();
  *out++ = '~';
  if (values) {
    out = copy_segment_text(out, *values);
    *out++ = '~';
  }
  *out = '\0';
  length_ += need;
}

// A line of a "T" or "E" record with its line end (the line end also when it is absent).
void TextCollector::append_line(const Field& line) {
  const std::size_t n = line ? line->size() : 0;
  if (length_ + n + 2 > kTextLimit) {
    dropped_ = true;
    return;
  }
  char* out = text_.get() + length_;
  if (n > 0) std::memcpy(out, line->data(), n);
  out[n] = '\r';
  out[n + 1] = '\n';
  out[n + 2] = '\0';
  length_ += n + 2;
}

}  // namespace dn
