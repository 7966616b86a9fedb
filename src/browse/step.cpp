/*
 * Finds the next or previous matching article by a walk with SelectionFilter whose callback
 * returns false, so the walk stops at the first article it hands over.
 */
#include "browse/step.h"

#include <algorithm>

namespace dn {

bool step_to_match(StoreSet& stores, const ArticleRecord& criteria, std::int32_t* position,
                   StepDirection direction, std::int64_t* unreadable) {
  WalkPlan plan;
  plan.direction = direction;
  // Example for next: positions -5 and -1 start at 0, and 7 starts at 8. For previous, 7 starts at
  // 6.
  plan.first = direction == StepDirection::next ? std::max(*position, -1) + 1 : *position - 1;
  const WalkResult walk = walk_articles(stores, SelectionFilter(criteria), plan,
                                        [](std::int32_t, const ArticleView&) { return false; });
  // The count is written even when no match was found.
  if (unreadable != nullptr) *unreadable = walk.unreadable;
  if (walk.stopped_at < 0) return false;
  *position = walk.stopped_at;
  return true;
}

}  // namespace dn
