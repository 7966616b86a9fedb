// The diagnostic listing of the two in-memory indexes: "TEXTIDX" (the text index) and
// "ARTIKIDX" (the article index) in a directory, one line per entry, "n: key\n", with the
// key cut to 15 characters (Windows-1252 bytes as stored). An entry whose key is not below
// the next one's (the store's key order) is followed by "******" directly behind its line,
// and `disorder` is asked whether to go on with that file (Cancel ends its listing).
//
// Threads: one thread, the one that owns the stores.
#pragma once

#include <functional>
#include <string>

#include "platform/status.h"
#include "stores/store_set.h"

namespace dn {

inline constexpr const char* kTextListingName = "TEXTIDX";
inline constexpr const char* kArticleListingName = "ARTIKIDX";
// The caption of the question about an entry out of order.
inline constexpr const char* kDisorderCaption = "1=n   2=n+1";

// Asked with the question's text (UTF-8): "n: " and the keys of the entries n-1 (when n >
// 0), n, n+1 and n+2 (when it exists), each but the last ended by "\n". True: go on (OK).
using DisorderQuestion = std::function<bool(const std::string& text)>;

// Writes both files into `dir` (ending with '/'), replacing files of these names. The
// first failure ends the listing and is returned (ok otherwise).
Status write_index_listings(StoreSet& stores, const std::string& dir,
                            const DisorderQuestion& disorder);

}  // namespace dn
