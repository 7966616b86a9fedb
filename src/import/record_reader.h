// The frame every DATANORM import runs in: it opens the file, reads it line by line
// (line_reader.h), shows the progress and notices ESC, converts each line from code page
// 850 to Windows-1252, checks the header record ("V", header_record.h), hands every other
// record to the import, and leaves the outcome in an ImportState. It also walks numbered
// file sets (base name + ".001", ".002", ...).
//
// An import plugs in by implementing RecordHandler and choosing its ImportRules:
//
//   class GroupImport final : public RecordHandler {
//    public:
//     Status on_record(const Record& r) override {
//       if (r.type() != 'S') return {};           // other record types are skipped
//       FieldCursor f = r.fields();
//       f.skip(2);                                // record type, processing code
//       Field main_group = f.next();
//       ...
//       return write_group(main_group, ...);      // a failing Status stops the file
//     }
//   };
//
//   GroupImport import(...);
//   RecordReader reader(env, host, state, group_import_rules());
//   reader.read_path(path, import);               // state.result_code: 0, 1, 2 or 4
//
// What the import sees: every line that holds more than blanks, in file order, except the
// "V" lines, which the frame handles itself (the import hears of them through
// before_header). Empty lines and lines of blanks are skipped before the import sees them
// (they still count for the progress).
//
// Without an interactive host (NullHost) nothing is shown and nothing is asked; everything
// else is the same.
//
// Threads: a RecordReader and its handler belong to the thread that runs the import.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/fields.h"
#include "import/line_reader.h"
#include "platform/env.h"
#include "platform/host.h"
#include "platform/status.h"

namespace dn {

// Values of `result_code`.
inline constexpr std::int16_t kResultFinished = 0;      // read to the end, or header declined
inline constexpr std::int16_t kResultCancelled = 1;     // the user pressed ESC
inline constexpr std::int16_t kResultNotRead = 2;       // not opened, not read, or not stored
inline constexpr std::int16_t kResultWrongVersion = 4;  // not DATANORM version 4.0

// What imports leave behind for the program run. The shell owns one and hands it to every
// import; the process exit code is the `result_code` of the last import.
struct ImportState {
  std::int16_t result_code = kResultFinished;
  // Set when a file ended for any other reason than reaching its end (ESC, a declined
  // header, a wrong version, a failure); cleared when the end was reached. A numbered set
  // stops on it.
  bool stop = false;
  // True while the first file of an interactive article or price import is read: only then
  // do those imports ask the header question. The caller sets it before read_path; the
  // reader clears it after each file.
  bool first_file = false;
  // With result code 2: the failure that caused it (the input file that could not be
  // opened or read, or the store file that could not be written). Ok otherwise.
  Status failure;
  // The input file read last: with a numbered set, the one that ended it.
  std::string file;
};

// One line of the file, as the frame hands it to an import. Valid only during the call.
class Record {
 public:
  Record(std::string_view raw, std::string_view text, long line_number,
         const FieldMarks* marks = nullptr)
      : raw_(raw), text_(text), line_number_(line_number), marks_(marks) {}

  // The record type: the first character of the raw line (never a blank-only line).
  char type() const { return raw_[0]; }
  // The line as read (code page 850), line end removed; at most kLineBufferSize characters.
  std::string_view raw() const { return raw_; }
  // The same line in Windows-1252, character for character; fields come from here.
  std::string_view text() const { return text_; }
  // A cursor at field 1 (the record type) of text().
  FieldCursor fields() const { return FieldCursor(text_); }
  // 1-based line number in the file (the pieces of a split line share one).
  long line_number() const { return line_number_; }
  // The semicolons of text() when they were marked while reading (else null), for
  // RecordFields.
  const FieldMarks* marks() const { return marks_; }

 private:
  std::string_view raw_;
  std::string_view text_;
  long line_number_;
  const FieldMarks* marks_;
};

// The part of an import that knows its record types. A failing Status from any call ends
// the file at once: `result_code` becomes 2, the stop flag is set, no end-of-file work is
// done (on_file_closed still is), and RecordReader::status() keeps the failure.
class RecordHandler {
 public:
  virtual ~RecordHandler() = default;
  // Every record other than "V". Types the import does not handle are to be skipped.
  virtual Status on_record(const Record& record) = 0;
  // A "V" record was read; the frame checks it as soon as this returns (pending work of the
  // import, such as a collected long text, is written here).
  virtual Status before_header(const Record&) { return {}; }
  // The end of the file was reached (not after ESC, a declined header, a wrong version or a
  // failure): finish pending work.
  virtual Status on_end_of_file() { return {}; }
  // After every file that was opened, however it ended (indexes written back here).
  virtual Status on_file_closed() { return {}; }
};

// When the header question "Datei Info" is asked (only ever with an interactive host).
enum class HeaderQuestion {
  always,      // product-group and discount-group imports
  first_file,  // article and price imports: only while ImportState::first_file is set
};

struct ImportRules {
  LineRules lines;
  HeaderQuestion question = HeaderQuestion::always;
  // The setting the header's currency code overwrites ("DEM" 1, "ATS" 2, "EUR" 3; any other
  // code leaves it); null: the currency code is not read. Must outlive the reader.
  std::int16_t* data_currency = nullptr;
};

inline ImportRules article_import_rules(std::int16_t& data_currency) {
  return {{LongLines::split, false}, HeaderQuestion::first_file, &data_currency};
}
inline ImportRules price_import_rules(std::int16_t& data_currency) {
  return {{LongLines::cut, true}, HeaderQuestion::first_file, &data_currency};
}
inline ImportRules group_import_rules() {
  return {{LongLines::cut, false}, HeaderQuestion::always, nullptr};
}
inline ImportRules discount_import_rules() {
  return group_import_rules();
}

class RecordReader {
 public:
  // env, host, state and reporter (may be null) must outlive the reader.
  RecordReader(Env& env, Host& host, ImportState& state, ImportRules rules,
               LineReporter* reporter = nullptr);

  // Reads one file through the frame. Afterwards `result_code` is
  //   0  the end of the file was reached (stop flag cleared), or the header question was
  //      answered No (stop flag set);
  //   1  ESC (stop flag set); the line read last was not handed to the import;
  //   2  the file could not be opened or read, or the handler failed (stop flag set;
  //      status() tells why);
  //   4  the header did not carry version 4 (stop flag set).
  // Records handed to the import before the end stay handed; nothing is undone.
  void read_file(const std::string& path, RecordHandler& handler);

  // A path whose file name has no "." is the base name of a numbered set: base + ".001",
  // ".002", ... up to ".998" are read in turn while they exist; each name goes to
  // Host::show_file_name first; the set ends early as soon as a file leaves the stop flag
  // set. A base name without a ".001" file gives result 2. Any other path is read as one
  // file. The first-file flag is cleared after each file.
  void read_path(const std::string& path, RecordHandler& handler);

  // Why the last file ended with result 2; ok after any other outcome.
  const Status& status() const { return status_; }

 private:
  // Handles a "V" record: question, version, currency. False when the file is to end.
  bool check_header(const Record& record);
  void fail(const Status& s);

  Env& env_;
  Host& host_;
  ImportState& state_;
  ImportRules rules_;
  LineReporter* reporter_;
  Status status_;
};

}  // namespace dn
