/*
 * Stores collected texts either at once or through a worker thread that drains batches. The
 * importing thread fills one Batch with keys and concatenated bodies and queues it when full. The
 * worker copies each body into the store's text block and calls store_collected_text. Batches move
 * between queue_ and free_, and at most three are made, so save() blocks while all are in use.
 * failure_ keeps the first error under the mutex; once it is set, later batches are emptied
 * without being stored.
 */
#include "import/text_saver.h"

#include <cstring>

namespace dn {

namespace {

// Three batches let the worker store one while one waits in the queue and the importer fills the
// third.
constexpr std::size_t kBatchCount = 3;           // one stored, one waiting, one filled
constexpr std::size_t kBatchBytes = 256u << 10;  // bodies handed over at once
constexpr std::size_t kBatchTexts = 4096;

}  // namespace

Status text_store_failure(TextStore& texts) {
  Status s = texts.last_error();
  texts.clear_error();
  if (s.ok())
    s = Status::error(ErrorKind::damaged, texts.keyed().data_path(), 0, "entry without text");
  return s;
}

Status store_collected_text(TextStore& texts, const TextKey& collected, std::size_t length) {
  TextKey key = collected;
  std::int32_t pos = 0;
  const bool exists = texts.text_find(key, &pos);
  TextKey stored;
  if (exists && !texts.text_read(&stored, pos, TextStore::key_only))
    return text_store_failure(texts);
  const char code = key.processing_code();
  // A deletion ignores the length, so an empty "L" text still removes the stored one.
  if (code == 'L') return exists ? texts.text_remove(&pos) : Status();
  if (length == 0 || (code != 'N' && code != 'A')) return {};
  // The stored length counts the trailing NUL: a 40-character body is stored as 41.
  key.set_body_length(static_cast<std::int16_t>(length + 1));  // length < kMaxTextBody
  // The new body fits the stored slot, so it is written in place.
  if (exists && key.body_length() <= stored.body_length()) {
    return texts.text_write(key, &pos, false);
  }
  if (exists) {
    Status s = texts.text_remove(&pos);
    if (!s.ok()) return s;
  }
  return texts.text_write(key, &pos, true);
}

TextSaver::TextSaver(TextStore& texts, bool behind)
    : texts_(texts), behind_(behind), stored_count_(texts.text_last() + 1L) {}

long TextSaver::text_count() const {
  return behind_ ? stored_count_.load(std::memory_order_relaxed) : texts_.text_last() + 1L;
}

TextSaver::~TextSaver() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

Status TextSaver::save(const TextKey& key, const char* body, std::size_t length) {
  if (!behind_) {
    char* block = texts_.text_block();
    std::memcpy(block, body, length);
    block[length] = '\0';
    Status s = store_collected_text(texts_, key, length);
    block[0] = '\0';
    return s;
  }
  if (!filling_) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A failure behind stops collecting before another batch is taken.
    if (!failure_.ok()) return failure_;
    if (free_.empty() && batches_ < kBatchCount) {
      ++batches_;
      filling_ = std::make_unique<Batch>();
    } else {
      // Every batch is made and none is free, so this waits until the worker returns one it has
      // stored.
      changed_.wait(lock, [this] { return !free_.empty(); });
      filling_ = std::move(free_.back());
      free_.pop_back();
    }
  }
  filling_->jobs.push_back(Job{key, filling_->bytes.size(), length});
  filling_->bytes.append(body, length);
  if (filling_->bytes.size() >= kBatchBytes || filling_->jobs.size() >= kBatchTexts) hand_over();
  std::lock_guard<std::mutex> lock(mutex_);
  // This may report the failure of an earlier batch stored behind, not of this text.
  return failure_;
}

void TextSaver::hand_over() {
  // The thread is started only at the first hand-over, so a small import that never fills a batch
  // stores it in finish().
  if (!worker_.joinable() &&
      !texts_.keyed().env().start_thread([this] { work(); }, &worker_).ok()) {
    // No thread to be had: this batch is stored here, and every later text at once.
    behind_ = false;
    Status s = store_batch(*filling_);
    filling_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    keep_first(failure_, s);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(filling_));
  }
  changed_.notify_all();
}

Status TextSaver::finish() {
  if (!behind_) return {};
  if (filling_ && !filling_->jobs.empty()) hand_over();
  std::unique_lock<std::mutex> lock(mutex_);
  // busy_ is needed because the worker pops a batch from the queue before it stores it.
  changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
  return failure_;
}

Status TextSaver::store_batch(Batch& batch) {
  Status s;
  char* block = texts_.text_block();
  for (const Job& job : batch.jobs) {
    std::memcpy(block, batch.bytes.data() + job.at, job.length);
    block[job.length] = '\0';
    s = store_collected_text(texts_, job.key, job.length);
    block[0] = '\0';
    if (!s.ok()) break;  // nothing after a failure is stored
    // Updated after each text, so text_count() moves during a long batch.
    stored_count_.store(texts_.text_last() + 1L, std::memory_order_relaxed);
  }
  batch.bytes.clear();
  batch.jobs.clear();
  return s;
}

void TextSaver::work() {
  for (;;) {
    std::unique_ptr<Batch> batch;
    bool failed = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping returns even with batches queued; those are dropped unstored.
      if (stopping_) return;
      batch = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      failed = !failure_.ok();
    }
    Status s;
    if (failed) {
      batch->bytes.clear();  // nothing after a failure is stored
      batch->jobs.clear();
    } else {
      s = store_batch(*batch);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      keep_first(failure_, s);
      free_.push_back(std::move(batch));
      busy_ = false;
    }
    changed_.notify_all();
  }
}

}  // namespace dn
