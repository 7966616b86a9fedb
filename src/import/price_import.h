// The price import: reads a DATANORM 4.0 price file ("DATPREIS.001", or a numbered set
// given by its base name) and updates the prices of articles already in the article store.
// It never creates or removes an article and never touches texts.
//
// Each "P" record with code "A" carries up to three article blocks: article number, price
// kind (1 a new gross price, 2 a new net price), price, and three adjustments that turn it
// into the net price (0 discount group, 1 discount, 2 multiplier, 3 surcharge; net_price.h).
// Other record types are skipped; "V" is the header (record_reader.h).
//
// The article store works in memory mode, the discount store too; prices are rewritten in
// place, so no index changes. A store write that fails ends the run with result code 2;
// prices written before it stay written. With an interactive host: the header question for
// the first file, the counter of updated articles per file, the progress, ESC.
//
// Threads: one import at a time, on the thread that owns the stores and the host.
#pragma once

#include <cstdint>
#include <string>

#include "import/record_reader.h"
#include "platform/host.h"
#include "platform/status.h"
#include "stores/store_set.h"

namespace dn {

// Imports `path` (a file, or the base name of a numbered set). Afterwards
// state.result_code is 0, 1 (ESC), 2 (not opened, or a store failed) or 4 (not version
// 4.0); data_currency is set from the header's currency code. Returns the failure of the
// stores (ok otherwise).
Status import_prices(StoreSet& stores, Host& host, ImportState& state, std::int16_t& data_currency,
                     const std::string& path);

}  // namespace dn
