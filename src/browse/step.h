// Stepping through the selection: the next or previous article, in index order, that
// matches the selection criteria. The article-number pattern is tested on the index key
// first, so articles excluded by their number cost no read of ARTIKEL.DAT.
#pragma once

#include <cstdint>

#include "browse/article_walk.h"
#include "stores/records.h"
#include "stores/store_set.h"

namespace dn {

// Scans from position + 1 up to article_last (next; position -1 starts at the first
// article) or from min(position - 1, article_last) down to 0 (previous). On a match the
// position is set to it and the result is true; otherwise the position stays and the
// result is false (also for an empty store). An article whose record cannot be read is
// passed over; *unreadable (when given) receives how many were, for the caller to tell the
// user (unreadable_articles_text in platform/messages.h).
bool step_to_match(StoreSet& stores, const ArticleRecord& criteria, std::int32_t* position,
                   StepDirection direction, std::int64_t* unreadable = nullptr);

}  // namespace dn
