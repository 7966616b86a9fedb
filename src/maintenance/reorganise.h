// Reorganising the article and the text store: the records that the index still names are
// copied into a new data file (dropping dead space and every entry that does not lead to a
// record carrying its key), the new index is sorted, and the copy is put in place of the
// store (stores/store_swap.h). ESC or a failure leaves the store files byte for byte as
// they were. An index header that does not fit its file is reported and mended: the copy
// takes the entries the file holds as far as they lead to sound records (behind a negative
// header every whole entry, a repeated one once), so a damaged store becomes a sound one.
//
// Threads: one thread; the stores must not be used by anybody else meanwhile.
#pragma once

#include "platform/host.h"
#include "platform/status.h"
#include "stores/store_set.h"

namespace dn {

struct ReorganiseResult {
  // 1 when the copy was put in place (an empty store counts: nothing to do); 0 when the
  // user said No, pressed ESC or the copy failed.
  int result = 0;
  bool cancelled = false;
  int dropped = 0;  // entries left out, each reported to the host
  Status failure;   // why the copy failed, when it did
};

// ask: put the question first (the command line passes false).
ReorganiseResult reorganise_articles(StoreSet& stores, Host& host, bool ask = true);
ReorganiseResult reorganise_texts(StoreSet& stores, Host& host, bool ask = true);

}  // namespace dn
