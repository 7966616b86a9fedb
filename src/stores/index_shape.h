// What the header word of an index file promises, against what the file holds. Only the
// first header + 1 entries are valid, and the bytes behind them are left over from earlier
// writes (docs/store_formats.md), so a header can be checked only against the length of the
// file: it is damaged when the file has none, when it is below -1, or when it promises more
// entries than the file holds whole.
//
// Threads: a plain value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dn {

struct IndexShape {
  enum class Fit {
    sound,            // -1 <= header, header + 1 <= whole entries
    no_header,        // the file is shorter than four bytes
    negative_header,  // header below -1
    short_file,       // header + 1 > whole entries
  };
  Fit fit = Fit::sound;
  std::int32_t header = -1;        // the stored word (no_header: -1)
  std::int64_t whole_entries = 0;  // whole entries behind the header word

  bool sound() const { return fit == Fit::sound; }
  // The entries a reader takes: header + 1 of a sound file, the whole entries of a file
  // shorter than its header promises, none otherwise.
  std::int64_t valid_entries() const;
  // The entries a repair looks at: the valid ones, and behind a negative header every whole
  // entry of the file, since nothing tells which of them were valid.
  std::int64_t readable_entries() const;
  // A negative header with whole entries behind it: a reader sees an empty store, a repair
  // may find entries.
  bool hides_entries() const { return fit == Fit::negative_header && whole_entries > 0; }
};

// file_size: bytes in the index file; header: its first four bytes as a signed word
// (ignored when file_size < 4).
IndexShape index_shape(std::int64_t file_size, std::int32_t header, std::size_t entry_size);

}  // namespace dn
