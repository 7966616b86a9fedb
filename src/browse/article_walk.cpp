/*
 * Supplies the filter-free pieces of walk_articles: the clamped position range of a plan, the read
 * of one record through the index, and the tally of unreadable articles.
 */
#include "browse/article_walk.h"

#include <algorithm>

namespace dn::walk_detail {

Range range(const WalkPlan& plan, std::int32_t last) {
  Range r;
  if (plan.direction == StepDirection::next) {
    r.first = std::max(plan.first, 0);
    r.count = std::int64_t{last} - r.first + 1;
  } else {
    r.first = std::min(plan.first, last);
    r.step = -1;
    r.count = std::int64_t{r.first} + 1;
  }
  // An empty store (last -1) or a start beyond the end in the walk's direction gives a count of 0
  // or less, which becomes 0; e.g. last 9, next from 4: positions 4 to 9, six of them.
  r.count = std::max<std::int64_t>(r.count, 0);
  return r;
}

bool read_record(KeyedStore& index, std::int32_t position, ArticleRecord* record,
                 WalkResult* result) {
  Status s =
      index.read_data(index.entry_offset(position), record->bytes.data(), kArticleRecordSize);
  if (s.ok()) return true;
  count_unreadable(result, s);
  return false;
}

void count_unreadable(WalkResult* result, const Status& why, std::int64_t count) {
  if (count <= 0) return;
  if (result->unreadable == 0) result->first_unreadable = why;
  result->unreadable += count;
}

}  // namespace dn::walk_detail
