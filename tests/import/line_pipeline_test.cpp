#include "import/line_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/codepage.h"
#include "support/fault_env.h"
#include "support/string_file.h"

namespace dn {
namespace {

using test::StringFile;

// Everything a reader hands out, in order: lines and reports alike.
class EventLog final : public LineReporter {
 public:
  void line_issue(long line_number, LineIssue issue, std::size_t dropped) override {
    events.push_back("issue " + std::to_string(line_number) + " " +
                     std::to_string(static_cast<int>(issue)) + " " + std::to_string(dropped));
  }
  void line(std::string_view raw, long number, std::int64_t position) {
    events.push_back("line " + std::to_string(number) + " @" + std::to_string(position) + " " +
                     std::string(raw));
  }
  std::vector<std::string> events;
};

// Several batches' worth of lines of every kind: long ones, blank ones, CR LF and LF,
// NUL bytes, code page 850 letters.
std::string mixed_file(unsigned seed) {
  std::mt19937 rng(seed);
  const std::string letters = "AB;0123456789 abcxyz\x81\x84\x94\xE1";
  std::string bytes;
  while (bytes.size() < (5u << 20)) {
    const unsigned kind = rng() % 20;
    std::size_t length = kind == 0 ? 280 + rng() % 400 : rng() % 120;
    if (kind == 1) length = 0;
    std::string line;
    for (std::size_t i = 0; i < length; ++i) line += letters[rng() % letters.size()];
    if (kind == 2) line = "     ";
    if (kind == 3 && !line.empty()) line[rng() % line.size()] = '\0';
    bytes += line;
    bytes += rng() % 2 ? "\r\n" : "\n";
  }
  return bytes + "last line without a line feed";
}

struct Outcome {
  std::vector<std::string> events;
  Status status;
};

Outcome through_reader(const std::string& bytes, LineRules rules, std::int64_t fail_at) {
  StringFile file(bytes);
  file.fail_at = fail_at;
  Outcome out;
  EventLog log;
  LineReader reader(file, rules, &log);
  std::string_view line;
  while (reader.next(&line)) log.line(line, reader.line_number(), reader.position());
  out.events = log.events;
  out.status = reader.status();
  return out;
}

// size_known: the pipeline is told the file's size (a small file is then read without a
// thread of its own). env: where the reading thread is started.
Outcome through_pipeline(const std::string& bytes, LineRules rules, std::int64_t fail_at,
                         bool size_known = false, Env& env = posix_env()) {
  StringFile file(bytes);
  file.fail_at = fail_at;
  Outcome out;
  EventLog log;
  LinePipeline pipeline(env, file, rules, &log,
                        size_known ? static_cast<std::int64_t>(bytes.size()) : -1);
  PipelineLine line;
  while (pipeline.next(&line)) {
    log.line(line.raw, line.line_number, line.position);
    std::string converted(line.raw.size(), '\0');
    oem_to_ansi(line.raw.data(), converted.data(), line.raw.size());
    EXPECT_EQ(line.converted, converted);
    EXPECT_EQ(line.blank, line.raw.find_first_not_of(' ') == std::string_view::npos);
  }
  EXPECT_FALSE(pipeline.next(&line)) << "the end stays the end";
  out.events = log.events;
  out.status = pipeline.status();
  return out;
}

// On a thread of its own, or on the importing thread when no thread can be started.
TEST(LinePipeline, HandsOutWhatTheLineReaderGivesInTheSameOrder) {
  const std::string bytes = mixed_file(7);
  struct Case {
    LineRules rules;
    std::int64_t fail_at;
    bool thread;
  };
  const std::int64_t middle = static_cast<std::int64_t>(bytes.size() / 2);
  test::NoThreadEnv no_thread(posix_env());
  for (const Case& c :
       {Case{{LongLines::split, false}, -1, true}, Case{{LongLines::cut, true}, -1, true},
        Case{{LongLines::cut, false}, -1, true}, Case{{LongLines::split, false}, middle, true},
        Case{{LongLines::cut, true}, 100, true}, Case{{LongLines::split, false}, -1, false},
        Case{{LongLines::cut, true}, middle, false}}) {
    const Outcome expected = through_reader(bytes, c.rules, c.fail_at);
    const Outcome got =
        through_pipeline(bytes, c.rules, c.fail_at, false, c.thread ? posix_env() : no_thread);
    if (c.fail_at != 100) {
      ASSERT_GT(expected.events.size(), 20000u);
    }
    EXPECT_EQ(got.events, expected.events);
    EXPECT_EQ(got.status.to_string(), expected.status.to_string());
    EXPECT_EQ(got.status.ok(), c.fail_at < 0);
  }
}

// Small files are read on the importing thread, in as many batches as their lines need.
TEST(LinePipeline, SmallFilesReadWithoutAThreadGiveTheSameLines) {
  std::string many_lines;
  for (int i = 0; i < 60000; ++i) many_lines += i % 7 == 0 ? "\n" : "A;1;x\r\n";
  const std::string mixed = mixed_file(5).substr(0, 200000);
  for (const std::string& bytes : {many_lines, mixed, std::string("V 1\nA;N;1")}) {
    for (const std::int64_t fail_at :
         {std::int64_t{-1}, static_cast<std::int64_t>(bytes.size() / 2)}) {
      const Outcome expected = through_reader(bytes, {LongLines::split, false}, fail_at);
      const Outcome got = through_pipeline(bytes, {LongLines::split, false}, fail_at, true);
      EXPECT_EQ(got.events, expected.events);
      EXPECT_EQ(got.status.to_string(), expected.status.to_string());
    }
  }
}

TEST(LinePipeline, EmptyFileAndEndingEarly) {
  {
    StringFile empty("");
    LinePipeline pipeline(posix_env(), empty, {});
    PipelineLine line;
    EXPECT_FALSE(pipeline.next(&line));
    EXPECT_TRUE(pipeline.status().ok());
  }
  // The importing side stops after a few lines: the reading thread is stopped and waited
  // for while it is still far from the end.
  StringFile big(mixed_file(3));
  {
    LinePipeline pipeline(posix_env(), big, {});
    PipelineLine line;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pipeline.next(&line));
  }
  EXPECT_LT(big.reads, 5);
}

// A file whose second read waits until the test opens a gate.
class GatedFile final : public File {
 public:
  explicit GatedFile(std::string bytes) : file_(std::move(bytes)) {}
  std::atomic<int> reads{0};
  std::promise<void> second_read_started;

  void open_gate() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    gate_.notify_all();
  }
  Status read_at(std::int64_t offset, void* buf, std::size_t n, std::size_t* got) override {
    if (++reads == 2) {
      second_read_started.set_value();
      std::unique_lock<std::mutex> lock(mutex_);
      gate_.wait(lock, [this] { return open_; });
    }
    return file_.read_at(offset, buf, n, got);
  }
  Status write_at(std::int64_t offset, const void* buf, std::size_t n) override {
    return file_.write_at(offset, buf, n);
  }
  Status size(std::int64_t* out) override { return file_.size(out); }
  Status truncate(std::int64_t size) override { return file_.truncate(size); }
  Status sync() override { return file_.sync(); }
  const std::string& path() const override { return file_.path(); }

 private:
  StringFile file_;
  std::mutex mutex_;
  std::condition_variable gate_;
  bool open_ = false;
};

// Asked to stop while it waits for a block, the reading thread reads no further block
// once that one has come, although batches are free to be filled.
TEST(LinePipeline, TheReadingThreadStopsWithinTheBlockItIsReading) {
  GatedFile file(mixed_file(11));
  auto pipeline = std::make_unique<LinePipeline>(posix_env(), file, LineRules{});
  file.second_read_started.get_future().wait();
  // The gate opens a moment after the pipeline was asked to stop (its destructor does that
  // first, then waits for the thread).
  std::thread opener([&file] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    file.open_gate();
  });
  pipeline.reset();
  opener.join();
  EXPECT_EQ(file.reads, 2);
}

}  // namespace
}  // namespace dn
