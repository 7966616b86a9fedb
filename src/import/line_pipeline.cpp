#include "import/line_pipeline.h"

#include <cstring>

#include "platform/codepage.h"

namespace dn {

namespace {

constexpr std::size_t kBatchCount = 4;          // one read, one in use, two waiting
constexpr std::size_t kBatchBytes = 1u << 20;   // raw and converted characters of a batch
constexpr std::size_t kBatchLines = 16u << 10;  // lines of a batch at most

bool is_blank(std::string_view line) {
  for (char c : line) {
    if (c != ' ') return false;
  }
  return true;
}

}  // namespace

// Keeps the reports of the reading thread's LineReader with the batch being filled.
class LinePipeline::IssueCollector final : public LineReporter {
 public:
  Batch* batch = nullptr;
  void line_issue(long line_number, LineIssue issue, std::size_t dropped) override {
    batch->issues.push_back({batch->entries.size(), line_number, issue, dropped});
  }
};

void LinePipeline::Batch::clear() {
  used = 0;
  entries.clear();
  issues.clear();
  last = false;
  status = Status();
}

LinePipeline::LinePipeline(Env& env, File& file, LineRules rules, LineReporter* reporter,
                           std::int64_t size)
    : reporter_(reporter), collector_(std::make_unique<IssueCollector>()) {
  // Both forms of every line of a small file fit one batch of twice its size, and its
  // reader needs no block larger than the file.
  const bool small = size >= 0 && static_cast<std::uint64_t>(size) <= kBatchBytes / 2;
  const std::size_t length = small ? static_cast<std::size_t>(size) : kBatchBytes;
  batch_bytes_ = (small ? 2 * length : kBatchBytes) + 2 * kLineBufferSize;
  lines_ =
      std::make_unique<LineReader>(file, rules, reporter_ != nullptr ? collector_.get() : nullptr,
                                   small ? length + 1 : LineReader::kBlockSize);
  // When no thread can be started the file is read here, batch by batch, as a small one is:
  // next() sees that no reading thread runs.
  if (!small) (void)env.start_thread([this] { read_ahead(); }, &reader_);
}

void LinePipeline::read_ahead() {
  while (fill_batch()) {
  }
}

LinePipeline::~LinePipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (reader_.joinable()) reader_.join();
}

std::unique_ptr<LinePipeline::Batch> LinePipeline::take_free() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopping_) return nullptr;
  if (free_.empty() && batches_ < kBatchCount) {
    // Batches are made as they are first needed, so a short file costs one.
    ++batches_;
    auto batch = std::make_unique<Batch>();
    batch->bytes = std::make_unique<char[]>(batch_bytes_);
    return batch;
  }
  changed_.wait(lock, [this] { return stopping_ || !free_.empty(); });
  if (stopping_) return nullptr;
  std::unique_ptr<Batch> batch = std::move(free_.back());
  free_.pop_back();
  return batch;
}

void LinePipeline::hand_over(std::unique_ptr<Batch> batch) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    full_.push_back(std::move(batch));
  }
  changed_.notify_all();
}

bool LinePipeline::fill_batch() {
  std::unique_ptr<Batch> batch = take_free();
  if (!batch) return false;
  batch->clear();
  collector_->batch = batch.get();
  bool more = true;
  std::string_view line;
  while (batch->used + 2 * kLineBufferSize <= batch_bytes_ && batch->entries.size() < kBatchLines) {
    // Asked to stop: no further line, so no further block, is read.
    if (stopping_.load(std::memory_order_relaxed)) return false;
    if (!lines_->next(&line)) {
      batch->last = true;
      batch->status = lines_->status();
      more = false;
      break;
    }
    char* out = batch->bytes.get() + batch->used;
    std::memcpy(out, line.data(), line.size());
    oem_to_ansi(line.data(), out + line.size(), line.size());
    Entry& entry = batch->entries.emplace_back();
    entry.at = batch->used;
    entry.length = line.size();
    entry.blank = is_blank(line);
    entry.line_number = lines_->line_number();
    entry.position = lines_->position();
    entry.marks.find(std::string_view(out + line.size(), line.size()));
    batch->used += 2 * line.size();
  }
  hand_over(std::move(batch));
  return more;
}

bool LinePipeline::next(PipelineLine* line) {
  for (;;) {
    if (finished_) return false;
    if (current_) {
      const bool has_entry = next_entry_ < current_->entries.size();
      // Reports come before the line they belong to; those behind the last line at the end.
      while (next_issue_ < current_->issues.size() &&
             (!has_entry || current_->issues[next_issue_].line <= next_entry_)) {
        const Issue& i = current_->issues[next_issue_++];
        reporter_->line_issue(i.line_number, i.issue, i.dropped);
      }
      if (has_entry) {
        const Entry& e = current_->entries[next_entry_++];
        const char* at = current_->bytes.get() + e.at;
        line->raw = std::string_view(at, e.length);
        line->converted = std::string_view(at + e.length, e.length);
        line->blank = e.blank;
        line->line_number = e.line_number;
        line->position = e.position;
        line->marks = &e.marks;
        return true;
      }
      if (current_->last) {
        status_ = current_->status;
        finished_ = true;
        return false;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(current_));
      }
      changed_.notify_all();
    }
    // Without a reading thread the next batch is read here, into the one just given back.
    if (!reader_.joinable()) fill_batch();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !full_.empty(); });
    current_ = std::move(full_.front());
    full_.pop_front();
    next_entry_ = 0;
    next_issue_ = 0;
  }
}

}  // namespace dn
