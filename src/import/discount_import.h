// The discount-group import: reads the DATANORM 4.0 discount-group file ("DATANORM.RAB")
// into the discount-group store. Only single files are read.
//
// Each "R" record adds a group: key (field 3; trailing blanks of its first four characters
// removed), kind (field 4: 2 multiplier, 3 surcharge, any other a discount), value (field 5)
// and description (field 6), whatever its processing code. Equal keys are kept side by side.
// Other record types are skipped; "V" is the header (record_reader.h), asked about whenever
// the host is interactive.
//
// Started with an interactive host, the import replaces the whole store once the file is
// being taken, that is from its first "R" record on, or at its end when it holds none: the
// groups are collected in a copy (A.DAT/A.IDX) that is put in place of RABATT.DAT/RABATT.IDX
// at the end (also after ESC), so RABATT.DAT starts anew with them (store_swap.h). A file
// that cannot be opened, a declined header, a wrong version or ESC before the first "R"
// record leave the store as it was. When RABATT.IDX cannot be opened for that (after the
// bounded retry), the user reads "RABATT.IDX kann nicht geöffnet werden.", nothing is read
// or changed, and the result code is 2. An unattended run (NullHost) adds to the store
// without removing anything: the store works in memory and bulk mode, and its index is
// written once at the end (also after ESC).
//
// A store write that fails ends the run with result code 2 and leaves the stored groups as
// they were; only when the complete copy is being put in place, the next start finishes
// that and shows the new groups.
//
// Threads: one import at a time, on the thread that owns the stores and the host.
#pragma once

#include <string>

#include "import/record_reader.h"
#include "platform/host.h"
#include "platform/status.h"
#include "stores/store_set.h"

namespace dn {

// Imports the file at `path`. Afterwards state.result_code is 0, 1 (ESC), 2 (not opened,
// RABATT.IDX not opened, or a store failed) or 4 (not version 4.0). Returns the failure of
// the store (ok otherwise).
Status import_discount_groups(StoreSet& stores, Host& host, ImportState& state,
                              const std::string& path);

// The key a discount-group field gives: its first four characters, of which a blank in the
// fourth place is dropped, then one in the third, then one in the second, each only after
// the one before it was dropped. So "A1  " gives "A1", while a shorter field keeps its
// blanks ("b " stays "b "), and so does the first character.
std::string_view discount_key(std::string_view field);

}  // namespace dn
