// The start and the end every import run shares: its stores are taken into batches
// (store_batch.h) before the first record and written or abandoned after the last.
//
// Threads: one import at a time.
#pragma once

#include <initializer_list>

#include "import/record_reader.h"
#include "import/store_batch.h"
#include "platform/host.h"
#include "platform/status.h"

namespace dn {

// Begins the batches in the order given and stops at the first that fails (its Status is
// returned; end_import abandons the ones begun).
Status begin_batches(std::initializer_list<StoreBatch*> batches);

// Ends a run whose records have been read. With `failure` ok every batch is committed in the
// order given, and a commit that fails becomes the failure. Otherwise, or then, every batch
// still open is abandoned, `result_code` becomes 2 and `failure` the failure, the stop flag
// is set, and an interactive host is told why in German. Returns the failure (ok when there was
// none).
Status end_import(Host& host, ImportState& state, Status failure,
                  std::initializer_list<StoreBatch*> batches);

}  // namespace dn
