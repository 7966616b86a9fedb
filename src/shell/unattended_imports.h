// The one place where the unattended run meets the imports.
//
// Threads: one thread.
#pragma once

#include <cstdint>
#include <string>

#include "import/record_reader.h"
#include "platform/host.h"
#include "shell/startup.h"

namespace dn {

// The mode numbers of the command line (not the order of the menu commands).
enum class ImportMode : std::int32_t {
  product_groups = 1,
  discount_groups = 2,
  articles = 3,
  prices = 4,
};

// Runs the import of `mode` on `path` with no dialog and returns how it ended: its result
// code (0 finished, 1 cancelled, 2 input file not opened or a store failed, 4 not DATANORM
// 4.0) with the failure and the file read last (record_reader.h).
// Requires a session that started `ready`. The article and price imports may change
// session.prices.data_currency (from the file's header); the caller stores it when it
// changed. The imports run as without a dialog: no supplier, no creation of missing
// articles, new articles written without looking for an existing one, the discount store
// added to rather than replaced.
ImportState dispatch_unattended_import(Session& session, ImportMode mode, const std::string& path,
                                       Host& host);

}  // namespace dn
