// The article import: reads a DATANORM 4.0 article file ("DATANORM.001", or a numbered set
// given by its base name) into the article store and the text store.
//
// Records: "A" articles (N new, A change, L delete, X new article number), "B" their
// supplementary data (N, L, any other code a change), "D" article long texts, "T" text
// blocks, "E" insert-text blocks, and the "V" header (record_reader.h). Other record types
// are skipped. Net prices come from the discount-group store.
//
// How the run uses the stores: the article and text stores work in memory and bulk mode, the
// discount store in memory mode; both indexes are written once, at the end of the run,
// after the end of the last file and after ESC alike. They hold what writing the article
// index back after every file of a set, and the text index after every change, would
// leave, the bytes behind the valid entries included (keyed_store.h), so a set gives the
// files that importing its files one after another gives. A store write that fails ends
// the run with result code 2 and writes no index (store_batch.h says what stays behind);
// with an interactive host the user reads why.
//
// With an interactive host the import asks the header question for the first file, shows
// the messages, the counters ("Artikel:", "Texte:") and the progress, and ESC cancels; with
// a NullHost it shows nothing.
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

// What the dialog adds to a run.
struct ArticleImportOptions {
  // "Lieferant" (UTF-8): its first 20 characters go into every article the run writes.
  // Empty in an unattended run.
  std::string supplier;
  // " Zu ändernde Artikel eventuell neu anlegen": a change record for an unknown article
  // creates it.
  bool create_missing = false;
  // Set once an import was started from the dialog; it stays set for the rest of the
  // program run. While it is clear (unattended runs), "A" records with code N are written
  // as new articles without looking for an existing one.
  bool interactive = false;
};

// Imports `path` (a file, or the base name of a numbered set). Afterwards
// state.result_code is 0 (read to the end, or the header declined), 1 (ESC), 2 (not
// opened, or a store failed) or 4 (not version 4.0); data_currency is set from the header's
// currency code. Sets state.first_file for the run. Returns the failure of the stores (ok
// otherwise; an input file that cannot be opened is only result code 2).
Status import_articles(StoreSet& stores, Host& host, ImportState& state,
                       std::int16_t& data_currency, const std::string& path,
                       const ArticleImportOptions& options);

}  // namespace dn
