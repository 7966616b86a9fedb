// The test of the article and the text store: every index entry must lead to a record that
// carries the entry's key. Each bad entry is reported to the host; at the end comes
// "Test beendet !". The index files are read as they are on disk; nothing is changed.
//
// Threads: one thread.
#pragma once

#include "platform/host.h"
#include "stores/store_set.h"

namespace dn {

struct StoreTestResult {
  int problems = 0;  // entries (or whole files) reported as damaged
  bool cancelled = false;
};

StoreTestResult test_stores(StoreSet& stores, Host& host);

}  // namespace dn
