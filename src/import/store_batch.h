// One store held in memory mode for the length of an import, and how that ends.
//
// An import works on the in-memory index copy only; the index file keeps the state before
// the import until commit() replaces it as a whole. So an import that fails (disk full, I/O
// error) abandons the batch and leaves every index file as it was before: records it
// appended stay in the data file as dead space, nothing that was stored before is lost.
// Records rewritten in place (changed articles, prices, texts no longer than before) are
// already on disk and stay changed. One exception: an import that empties a store and
// then adds to it starts the data file anew, and writes the emptied index file before it
// cuts the data file (keyed_store.h); a failure after that leaves the store empty.
//
// Threads: one thread, like the store.
#pragma once

#include "platform/status.h"
#include "stores/keyed_store.h"

namespace dn {

class StoreBatch {
 public:
  enum class Use {
    lookups,   // read only (the discount groups during an article import)
    in_place,  // records rewritten in place, no entry added or removed (price import): bulk mode
    changes,   // entries added and removed, records appended: bulk mode, index written
  };

  // The store must outlive the batch. Nothing happens before begin().
  StoreBatch(KeyedStore& store, Use use) : store_(store), use_(use) {}
  // A batch begun and neither committed nor abandoned is abandoned; the store's mode is
  // restored.
  ~StoreBatch();
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

  // Loads the index copy as the index file holds it now (what an earlier memory mode left
  // unwritten is dropped), then switches to memory mode, and for `changes` to bulk mode.
  // On failure the store is left in the mode it had.
  Status begin();
  // Writes the collected records, then (for `changes`) the index file when the copy differs
  // from it. On failure the batch is abandoned.
  Status commit();
  // Writes what is still collected of the appended records (dead space from now on) and
  // loads the copy from the index file again, so the store shows what the file holds.
  void abandon();

 private:
  void finish();

  KeyedStore& store_;
  Use use_;
  bool active_ = false;
  bool was_in_memory_ = false;
};

}  // namespace dn
