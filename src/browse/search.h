// The search: articles whose number (no options) or whose texts (with options) contain
// every token of a term, in index order, at most 500 of them.
//
// Without options the term is split into tokens at commas and blanks, and each token must
// occur in the article number of the index entry (upper case for a-z only); no record is
// read. With any option the term is split at "#" (blanks and commas belong to the tokens)
// and each token must occur in one of number, type, short texts and supplier; with
// `groups` also in the main- or product-group name, with `long_texts` also in the long
// text or the text block. A term without tokens matches every article.
//
// Threads: one thread; the stores are only read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "stores/store_set.h"

namespace dn {

inline constexpr int kSearchLimit = 500;
inline constexpr std::size_t kSearchTermLength = 15;

struct SearchOptions {
  bool all_fields = false;  // "allen Felder"
  bool groups = false;      // "Warengruppen"
  bool long_texts = false;  // "Langtext"
  bool any() const { return all_fields || groups || long_texts; }
};

struct SearchHit {
  std::string entry;  // "%s, %s" with number and type (Windows-1252), the list's text
  std::int32_t position;
};

struct SearchResult {
  std::vector<SearchHit> hits;  // in index order
  bool cancelled = false;       // ESC during the scan
  // Articles passed over because their record could not be read (WalkResult).
  std::int64_t unreadable = 0;
  bool limit_reached() const { return hits.size() >= static_cast<std::size_t>(kSearchLimit); }
};

// Scans the article store with progress and ESC through the host. The term is taken up to
// its first 15 characters (Windows-1252). The stores are only read: what the caller shows
// stays as it is.
SearchResult search_articles(StoreSet& stores, std::string_view term, SearchOptions options,
                             Host& host);

// The result line: "ACHTUNG! Noch weitere Artikel vorhanden" at the limit, else
// "%d Artikel gefunden".
std::string search_result_line(const SearchResult& result);

// The hits as the list shows them: sorted by their text, letters a-z without regard to
// case, other bytes by value; equal texts stay in index order.
std::vector<SearchHit> sorted_for_list(std::vector<SearchHit> hits);

}  // namespace dn
