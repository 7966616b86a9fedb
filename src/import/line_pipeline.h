// The lines of one file, read ahead on a thread of their own while the import works on the
// lines before: the reading thread runs a LineReader, finds blank lines, converts every line
// from code page 850 to Windows-1252 and marks its semicolons; the importing thread takes
// the lines in batches and sees exactly what a LineReader in its own hands would have given
// it, in the same order, with the same positions and line numbers. Reports of split and cut
// lines reach the LineReporter on the importing thread, just before the line they belong to.
//
// Memory is bounded: a few batches of about a megabyte each are in use at any time. A file
// that fits one batch is read at once on the creating thread: a thread of its own would cost
// more than it saves. So is every file when no thread can be started (Env::start_thread).
//
// Threads: next() and the destructor belong to the thread that created the pipeline. The
// File is read only by the reading thread while the pipeline lives; the reporter is called
// only on the creating thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "import/fields.h"
#include "import/line_reader.h"
#include "platform/env.h"
#include "platform/status.h"

namespace dn {

// One line of the file as the pipeline hands it out. The views stay valid until the next
// call of next().
struct PipelineLine {
  std::string_view raw;               // as read (code page 850), line end removed
  std::string_view converted;         // the same characters in Windows-1252
  bool blank = false;                 // empty, or blanks only
  long line_number = 0;               // as LineReader::line_number() after this line
  std::int64_t position = 0;          // as LineReader::position() after this line
  const FieldMarks* marks = nullptr;  // the semicolons of the line
};

class LinePipeline {
 public:
  // Starts reading `file` at once, on a thread started through `env`; `size` is its length
  // as far as known (-1: unknown). file and reporter (may be null) must outlive the pipeline.
  LinePipeline(Env& env, File& file, LineRules rules, LineReporter* reporter = nullptr,
               std::int64_t size = -1);
  // Stops the reading thread and waits for it: it ends after the line it is at, so it reads
  // at most the rest of the block that line is in.
  ~LinePipeline();
  LinePipeline(const LinePipeline&) = delete;
  LinePipeline& operator=(const LinePipeline&) = delete;

  // The next line: true and *line, or false at the end of the file or after a read failure
  // (status() tells which), as LineReader::next.
  bool next(PipelineLine* line);
  const Status& status() const { return status_; }

 private:
  struct Issue {
    std::size_t line;  // index of the line in its batch that the report comes before
    long line_number;
    LineIssue issue;
    std::size_t dropped;
  };
  struct Entry {
    std::size_t at;  // raw bytes at `at`, converted bytes right behind them
    std::size_t length;
    bool blank;
    long line_number;
    std::int64_t position;
    FieldMarks marks;
  };
  struct Batch {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::vector<Entry> entries;
    std::vector<Issue> issues;
    bool last = false;  // the file ends behind this batch
    Status status;      // why it ended, when it failed
    void clear();
  };
  class IssueCollector;

  // The reading thread: fills batches until the file ends or the pipeline stops.
  void read_ahead();
  // Fills the next batch and hands it over; false once the file has ended (or on stopping).
  bool fill_batch();
  std::unique_ptr<Batch> take_free();
  void hand_over(std::unique_ptr<Batch> batch);

  LineReporter* reporter_;
  // The reading side: the reading thread, or the creating thread for a small file.
  std::unique_ptr<IssueCollector> collector_;
  std::unique_ptr<LineReader> lines_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Batch>> full_;  // read, waiting for the importing thread
  std::vector<std::unique_ptr<Batch>> free_;
  std::size_t batches_ = 0;      // made so far, at most a few
  std::size_t batch_bytes_ = 0;  // capacity of a batch's bytes (a line of both forms more)
  // Set under the mutex (for the waits), read without it at every line of the reading thread.
  std::atomic<bool> stopping_{false};

  // Importing thread only.
  std::unique_ptr<Batch> current_;
  std::size_t next_entry_ = 0;
  std::size_t next_issue_ = 0;
  bool finished_ = false;
  Status status_;

  std::thread reader_;  // last: started once everything above is in place
};

}  // namespace dn
