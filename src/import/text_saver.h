// Stores the long texts, text blocks and insert texts an article import has collected.
// Stored behind (where the Env allows it), the storing runs on a thread of its own, one text
// behind the other in the order collected, while the import goes on with the articles;
// otherwise each text is stored at once, and so is every text from the moment a thread
// could not be started. The text store then belongs to that thread until finish(); the
// number of texts stored so far, for the dialog's counter, comes from text_count().
//
// What is stored, and in which order, is the same either way. A failure of a text stored
// behind is returned by the next save() and by finish(); texts collected after it are not
// stored (the import ends on it, as it does on a failure at once).
//
// Threads: save() and finish() belong to the thread that runs the import.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/status.h"
#include "stores/records.h"
#include "stores/text_store.h"

namespace dn {

// Stores one collected text whose body (length characters, then a NUL) is in
// texts.text_block(), under the processing code of its key: "L" deletes the stored text; "N"
// and "A" write it over the stored one when it is not longer, else anew; an empty text and
// any other code store nothing.
Status store_collected_text(TextStore& texts, const TextKey& key, std::size_t length);

// The last error of the text store (taken from it), or "damaged" when it has none.
Status text_store_failure(TextStore& texts);

class TextSaver {
 public:
  // behind: store on a thread of its own (started through the text store's Env). texts
  // must outlive the saver.
  TextSaver(TextStore& texts, bool behind);
  // Stops the thread; texts not yet stored by then are dropped (finish() stores them).
  ~TextSaver();
  TextSaver(const TextSaver&) = delete;
  TextSaver& operator=(const TextSaver&) = delete;

  // Stores, or hands over, a text: its key and `length` characters of body.
  Status save(const TextKey& key, const char* body, std::size_t length);
  // Waits until every text handed over is stored; then the text store may be used directly
  // until the next save(). The first failure of a text stored behind, or ok.
  Status finish();

  // The number of texts in the store. Stored behind, the count after the last text stored
  // so far (it lags the texts handed over, and is exact after finish()).
  long text_count() const;

 private:
  struct Job {
    TextKey key;
    std::size_t at;  // where its body starts in the batch's bytes
    std::size_t length;
  };
  struct Batch {
    std::string bytes;
    std::vector<Job> jobs;
  };

  void work();
  void hand_over();
  // Stores the texts of a batch, none after a failure; empties the batch.
  Status store_batch(Batch& batch);

  TextStore& texts_;
  bool behind_;  // cleared for good when no thread can be started

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Batch>> queue_;  // handed over, waiting to be stored
  std::vector<std::unique_ptr<Batch>> free_;
  std::size_t batches_ = 0;  // made so far
  bool busy_ = false;        // the thread is storing a batch
  bool stopping_ = false;
  Status failure_;                  // the first failure behind
  std::atomic<long> stored_count_;  // written by the thread, read by text_count()

  std::unique_ptr<Batch> filling_;  // importing thread only
  std::thread worker_;
};

}  // namespace dn
