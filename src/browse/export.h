// The export of the selection as TAB-separated text: a header line and one line of
// sixteen columns per article that matches the selection criteria, in index order, in
// Windows-1252 with CR LF line ends. Progress and ESC through the host.
//
// Threads: one thread; the stores are only read.
#pragma once

#include <cstdint>
#include <string>

#include "browse/price_settings.h"
#include "platform/host.h"
#include "platform/status.h"
#include "stores/article_view.h"
#include "stores/records.h"
#include "stores/store_set.h"

namespace dn {

struct ExportResult {
  std::int64_t articles = 0;  // lines written below the header
  bool cancelled = false;     // ESC: the file holds the lines written so far
  Status failure;             // the file could not be created or written
  // Selected articles left out because their record could not be read (WalkResult); every
  // readable one is in the file all the same.
  std::int64_t unreadable = 0;
};

// Creates (or empties) `path` and writes the export into it. A write that fails (disk full,
// I/O error) is reported to the host as "Fehler beim Schreiben der Exportdatei !" and in
// the result. The stores are only read: what the caller shows stays as it is.
ExportResult export_selection(StoreSet& stores, const ArticleRecord& criteria,
                              const PriceSettings& settings, const std::string& path, Host& host);

// The line of one article read at lookup level 2, CR LF included.
std::string export_line(const ArticleView& article, const PriceSettings& settings);

}  // namespace dn
