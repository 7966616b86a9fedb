#include "import/record_reader.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "import/header_record.h"
#include "import/line_pipeline.h"
#include "platform/codepage.h"
#include "platform/messages.h"

namespace dn {

namespace {

constexpr int kLastSetNumber = 998;

// (position * 100) / size, truncated, without a division per line: the division is only
// made again once the position has reached the next percent.
class Percent {
 public:
  explicit Percent(std::int64_t size) : size_(size) {}
  int at(std::int64_t position) {
    if (position >= next_) {
      if (size_ <= 0 || position >= size_) {  // the file may have grown meanwhile
        value_ = 100;
        next_ = std::numeric_limits<std::int64_t>::max();
      } else {
        value_ = static_cast<int>(position * 100 / size_);
        next_ = ((value_ + 1) * size_ + 99) / 100;  // first position of the next percent
      }
    }
    return value_;
  }

 private:
  std::int64_t size_;
  std::int64_t next_ = 0;
  int value_ = 0;
};

// A numbered set is named by a base name: a file name (the part after the last '/')
// without any ".". Dots in directory names do not count.
bool is_set_base(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  return path.find('.', name) == std::string::npos;
}

}  // namespace

RecordReader::RecordReader(Env& env, Host& host, ImportState& state, ImportRules rules,
                           LineReporter* reporter)
    : env_(env), host_(host), state_(state), rules_(rules), reporter_(reporter) {}

void RecordReader::fail(const Status& s) {
  keep_first(status_, s);
  keep_first(state_.failure, s);
  state_.result_code = kResultNotRead;
  state_.stop = true;
}

bool RecordReader::check_header(const Record& record) {
  const HeaderInfo h = parse_header(record.text());
  const bool ask = rules_.question == HeaderQuestion::always || state_.first_file;
  if (ask && host_.interactive()) {
    std::string text = ansi_to_utf8(h.text1);
    text += '\n';
    text += ansi_to_utf8(h.text2);
    text += '\n';
    text += ansi_to_utf8(h.text3);
    text += kHeaderQuestionEnd;
    if (!host_.ask_yes_no(kHeaderCaption, text, Icon::question, false)) {
      state_.stop = true;  // declined: the result stays 0
      return false;
    }
  }
  if (h.version != 4) {
    if (host_.interactive()) host_.show_message(kCaption, kWrongVersionText, Icon::information);
    state_.result_code = kResultWrongVersion;
    state_.stop = true;
    return false;
  }
  if (rules_.data_currency != nullptr) {
    if (std::int16_t c = currency_from_code(h.currency); c != 0) *rules_.data_currency = c;
  }
  return true;
}

void RecordReader::read_file(const std::string& path, RecordHandler& handler) {
  state_.result_code = kResultFinished;
  state_.failure = Status();
  state_.file = path;
  status_ = Status();

  std::unique_ptr<File> file;
  Status s = env_.open_file(path, OpenMode::read, &file);
  std::int64_t size = 0;
  if (s.ok()) s = file->size(&size);
  if (!s.ok()) {
    fail(s);
    return;
  }

  {
    // The file is read and converted ahead on a thread of its own while the import works.
    LinePipeline lines(env_, *file, rules_.lines, reporter_, size);
    Percent percent(size);
    PipelineLine line;
    bool ended = false;  // the file ended early: no end-of-file work
    while (!ended && lines.next(&line)) {
      if (host_.progress_poll(percent.at(line.position))) {
        state_.result_code = kResultCancelled;
        state_.stop = true;
        ended = true;
        break;
      }
      if (line.blank) continue;
      const Record record(line.raw, line.converted, line.line_number, line.marks);
      if (record.type() == 'V') {
        s = handler.before_header(record);
        if (!s.ok()) {
          fail(s);
          ended = true;
        } else if (!check_header(record)) {
          ended = true;
        }
        continue;
      }
      s = handler.on_record(record);
      if (!s.ok()) {
        fail(s);
        ended = true;
      }
    }
    if (!ended) {
      if (!lines.status().ok()) {
        fail(lines.status());
      } else {
        state_.stop = false;
        s = handler.on_end_of_file();
        if (!s.ok()) fail(s);
      }
    }
  }
  file.reset();  // closed before the import writes back what it must
  s = handler.on_file_closed();
  if (!s.ok()) fail(s);
}

void RecordReader::read_path(const std::string& path, RecordHandler& handler) {
  if (!is_set_base(path)) {
    read_file(path, handler);
    state_.first_file = false;
    return;
  }
  for (int n = 1; n <= kLastSetNumber; ++n) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, ".%03d", n);
    const std::string name = path + suffix;
    if (!env_.file_exists(name)) {
      if (n == 1) {
        status_ = Status();
        state_.failure = Status();
        state_.file = name;
        fail(Status::error(ErrorKind::not_found, name, 0, "first file of the set missing"));
      }
      return;
    }
    host_.show_file_name(name);
    read_file(name, handler);
    state_.first_file = false;
    if (state_.stop) return;
  }
}

}  // namespace dn
