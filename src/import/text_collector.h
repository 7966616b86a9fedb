// Collects the text records of an article import into whole texts: the lines of "D" article
// long texts, "T" text blocks and "E" insert-text blocks that follow each other under one key
// become one text, which the import then hands to a TextSaver (text_saver.h).
//
// A "D" record contributes two halves, each a reference to a text block ("{" number "~"), a
// reference to an insert text with its values ("|" number "~" values "~") or a free line ("}"
// text CR LF "~"); a "T" or "E" record its two lines, each with CR LF. A "~" of the input
// becomes a blank, since it would end a segment early. A text holds at most 32,766
// characters (its body and NUL fill a stored text); a segment or line that would not fit is
// dropped whole, so a text never ends in a broken segment.
//
// The collector knows nothing of stores: which article a long text marks, and where the text
// goes, is the import's business.
//
// Threads: one thread at a time. Failure: none of its own; save() returns the saver's.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "import/record_fields.h"
#include "platform/status.h"
#include "stores/records.h"

namespace dn {

class TextSaver;

class TextCollector {
 public:
  TextCollector();

  // The processing code of a text record of `type` ('D', 'T' or 'E'): field 2's first
  // character, or for a "T" record without one the code of the text record before it
  // (within the file). '\0' when the record is passed over: no code, or no key (field 3).
  char code_of(char type, const RecordFields<11>& fields);

  // True when a record of `type` under `key` continues the pending text: the same kind of
  // text and the same key (the whole article number of a long text, the first 10
  // characters of a text number).
  bool continues(char type, std::string_view key) const;

  // Starts a text when none is pending, and gives the pending text the record's key and
  // processing code (a later record of the same text overrides the code).
  void take_key(char type, std::string_view key, char code);

  // Appends the lines of a text record (fields 1..11) to the pending text. False when some
  // of them did not fit and were dropped.
  bool append(char type, const RecordFields<11>& fields);

  bool pending() const { return pending_; }
  const TextKey& key() const { return key_; }
  // The pending text's body: length() characters, then a NUL.
  const char* text() const { return text_.get(); }
  std::size_t length() const { return length_; }

  // Hands the pending text to the saver and starts empty; ok when none is pending.
  Status save(TextSaver& saver);
  // Drops the pending text and forgets the code of the record before (a new file begins).
  void reset();

 private:
  void append_long_text_half(const RecordFields<11>& f, int first);
  void append_segments(char marker, std::string_view body, std::string_view line_end,
                       const Field& values);
  void append_line(const Field& line);

  std::unique_ptr<char[]> text_;
  std::size_t length_ = 0;
  TextKey key_;
  bool pending_ = false;
  char last_code_ = '\0';
  bool dropped_ = false;  // the record being appended had lines that did not fit
};

}  // namespace dn
