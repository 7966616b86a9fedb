// Lines of a DATANORM file, read the way a DOS text file is read: a CR LF pair is one line
// end, and a Ctrl-Z (0x1A) ends the file wherever it stands.
//
// The file is read in large blocks and lines are found with memchr; a line that lies wholly
// inside a block is handed out where it lies, without copying. No allocation happens per
// line: the block buffer is allocated once per reader.
//
// What a line is:
// - Its line end is never part of it: a CR LF or LF ends the line and is removed, and so is
//   any CR left at its end (a lone CR inside a line stays).
// - The last line of a file is a line even without a line feed.
// - Long lines (LineRules): the article file splits them into pieces of 291 characters (its
//   lines hold at most 291 characters including the line feed; the rest of a longer line is
//   read as the next line); the other files keep the first 299 characters (a line buffer of
//   300 bytes holds them and their terminating NUL) and drop the rest up to the line feed.
// - NUL bytes (LineRules): the price file turns them into blanks; in the other files the
//   line ends at its first NUL and the rest of it is dropped.
// - An empty line is handed out as an empty line; skipping it is the caller's business.
//
// Threads: one reader belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/env.h"
#include "platform/status.h"

namespace dn {

// Capacity of the raw and the converted line: no line handed out is longer.
inline constexpr std::size_t kLineBufferSize = 300;
// The longest line of an article file, its line feed included.
inline constexpr std::size_t kArticleLineLength = 291;
// The longest line of the other files: what a line buffer holds besides its NUL.
inline constexpr std::size_t kCutLineLength = kLineBufferSize - 1;

enum class LongLines {
  split,  // article file: pieces of at most 291 characters, each read as a line of its own
  cut,    // other files: the first 299 characters, the rest up to the line feed is dropped
};

struct LineRules {
  LongLines long_lines = LongLines::cut;
  bool nul_as_blank = false;  // price file: a NUL byte is read as a blank
};

// What happened to a line on its way out of the file.
enum class LineIssue {
  split,         // a long line was split; the next line is its continuation
  cut,           // a long line was cut; `dropped` characters were left out
  ended_at_nul,  // the line held a NUL; the `dropped` characters from it on were left out
};

// Told about every line that was split or lost characters. Optional; the reader goes on
// after telling.
class LineReporter {
 public:
  virtual ~LineReporter() = default;
  // line_number: 1-based number of the line in the file (a split line keeps one number).
  virtual void line_issue(long line_number, LineIssue issue, std::size_t dropped) = 0;
};

class LineReader {
 public:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

  // Reads `file` from its first byte. The file and the reporter (may be null) must outlive
  // the reader. block_size is for tests; values below 1024 are raised to 1024.
  LineReader(File& file, LineRules rules, LineReporter* reporter = nullptr,
             std::size_t block_size = kBlockSize);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Success: true, *line holds the next line (possibly empty) of at most kLineBufferSize
  // characters; it points into the reader and stays valid until the next call.
  // End of the file (its last byte or a Ctrl-Z): false with status() ok.
  // Read failure: false with status() telling why; every later call returns false too.
  bool next(std::string_view* line);

  // Bytes of the file consumed so far (up to and including the last line's line end).
  std::int64_t position() const { return read_offset_ - static_cast<std::int64_t>(end_ - begin_); }
  // 1-based number of the line last handed out; 0 before the first.
  long line_number() const { return line_number_; }
  const Status& status() const { return status_; }

 private:
  // Moves the unread rest to the front of the block and fills the block behind it.
  bool refill();
  // Reads and drops the rest of an over-long line up to and including its line feed;
  // returns the number of characters dropped (its line end not counted).
  bool skip_rest_of_line(std::size_t* dropped);
  // Counts the line, reports a split or cut, applies the NUL rule and removes trailing CRs.
  // n <= kLineBufferSize; cut_dropped is 0 unless the line was cut.
  std::string_view finish(char* p, std::size_t n, bool split_piece, std::size_t cut_dropped);
  void report(LineIssue issue, std::size_t dropped);

  File& file_;
  LineRules rules_;
  LineReporter* reporter_;
  std::size_t block_size_;
  std::unique_ptr<char[]> block_;
  std::size_t begin_ = 0;         // first unread byte in block_
  std::size_t end_ = 0;           // end of the valid bytes in block_
  std::int64_t read_offset_ = 0;  // file offset of the next byte to read from the file
  bool eof_ = false;              // the file has nothing more (its end or a Ctrl-Z was seen)
  bool continues_line_ = false;   // the next piece belongs to the line last handed out
  long line_number_ = 0;
  Status status_;
  char line_[kLineBufferSize];  // a cut line whose rest had to be read past its block
};

}  // namespace dn
