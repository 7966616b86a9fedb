// The product-group import: reads the DATANORM 4.0 product-group file ("DATANORM.WRG") into
// the product-group store. Only single files are read.
//
// Each "S" record describes a main group (field 3 with its description in field 4) or a
// product group (main group in field 3, product group in field 5, description in field 6)
// and replaces the stored group of the same key or adds it, whatever its processing code.
// A record without field 3 is stored all the same, its main group zero bytes in the key.
// Other record types are skipped; "V" is the header (record_reader.h), asked about whenever
// the host is interactive.
//
// The group store works in memory and bulk mode and its index is written once at the end
// (also after ESC). A store write that fails ends the run with result code 2 and leaves
// the index file as it was.
//
// Threads: one import at a time, on the thread that owns the stores and the host.
#pragma once

#include <string>

#include "import/record_reader.h"
#include "platform/host.h"
#include "platform/status.h"
#include "stores/store_set.h"

namespace dn {

// Imports the file at `path`. Afterwards state.result_code is 0, 1 (ESC), 2 (not opened, or
// a store failed) or 4 (not version 4.0). Returns the failure of the store (ok otherwise).
Status import_product_groups(StoreSet& stores, Host& host, ImportState& state,
                             const std::string& path);

}  // namespace dn
