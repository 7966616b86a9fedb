// The test of the stores: the article and text stores, then the product-group and
// discount-group stores. Each index header must fit its file, and every index entry must
// lead to a whole record that carries the entry's key (a text: its key and its body). Each
// bad header and each bad entry is reported to the host, and the walk goes on; behind a
// negative header every entry the file holds is checked, as a reorganisation takes them.
// At the end comes "Test beendet !", also after ESC. The index files are read as they are
// on disk; nothing is changed.
//
// Threads: one thread.
#pragma once

#include "platform/host.h"
#include "stores/store_set.h"

namespace dn {

struct StoreTestResult {
  int problems = 0;  // headers, entries (or whole files) reported as damaged
  bool cancelled = false;
};

StoreTestResult test_stores(StoreSet& stores, Host& host);

}  // namespace dn
