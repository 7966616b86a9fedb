#include "import/store_batch.h"

namespace dn {

StoreBatch::~StoreBatch() {
  if (active_) abandon();
}

Status StoreBatch::begin() {
  was_in_memory_ = store_.in_memory();
  // In file mode a refresh loads the file, and drops a copy that differs from it.
  store_.set_in_memory(false);
  Status s = store_.refresh();
  if (!s.ok()) {
    store_.set_in_memory(was_in_memory_);
    return s;
  }
  store_.set_in_memory(true);
  // Appended and rewritten records are collected and written in large blocks.
  if (use_ != Use::lookups) store_.begin_bulk();
  active_ = true;
  return {};
}

Status StoreBatch::commit() {
  if (!active_) return {};
  if (use_ != Use::lookups) {
    // Data before index: the new index names records that may still be collected.
    Status s = store_.end_bulk();
    if (s.ok() && use_ == Use::changes && store_.has_unwritten_changes()) s = store_.flush_index();
    if (!s.ok()) {
      abandon();
      return s;
    }
  }
  finish();
  return {};
}

void StoreBatch::abandon() {
  if (!active_) return;
  if (use_ != Use::lookups) (void)store_.end_bulk();  // a failure only loses dead space
  if (use_ == Use::changes) {
    (void)store_.reload();  // a failed reload leaves the copy unloaded: the next use reloads
  }
  finish();
}

void StoreBatch::finish() {
  store_.set_in_memory(was_in_memory_);
  active_ = false;
}

}  // namespace dn
