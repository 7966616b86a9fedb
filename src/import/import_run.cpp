/*
 * Begins the batches of an import run and ends it: it commits them on success, and otherwise
 * abandons them, records the failure in the state, sets the stop flag and shows the reason.
 */
#include "import/import_run.h"

#include "platform/messages.h"

namespace dn {

Status begin_batches(std::initializer_list<StoreBatch*> batches) {
  for (StoreBatch* batch : batches) {
    Status s = batch->begin();
    if (!s.ok()) return s;
  }
  return {};
}

Status end_import(Host& host, ImportState& state, Status failure,
                  std::initializer_list<StoreBatch*> batches) {
  if (failure.ok()) {
    for (StoreBatch* batch : batches) {
      failure = batch->commit();
      if (!failure.ok()) break;
    }
  }
  // On success the state is left untouched, so result_code keeps whatever the run set.
  if (failure.ok()) return failure;
  for (StoreBatch* batch : batches) batch->abandon();
  state.result_code = kResultNotRead;
  state.failure = failure;
  state.stop = true;
  if (host.interactive()) host.show_message(kCaption, describe_failure(failure), Icon::error);
  return failure;
}

}  // namespace dn
