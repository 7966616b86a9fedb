#include "browse/article_walk.h"

#include <algorithm>

#include "stores/article_store.h"

namespace dn {

bool WalkFilter::key_matches(const char*) const {
  return true;
}

bool WalkFilter::record_matches(const ArticleRecord&) const {
  return true;
}

WalkResult walk_articles(StoreSet& stores, const WalkFilter& filter, const WalkPlan& plan,
                         const WalkVisit& visit) {
  WalkResult result;
  ScanScope scope(stores);
  ArticleStore& articles = stores.articles();
  KeyedStore& index = articles.keyed();
  const std::int32_t last = index.last();
  const bool forward = plan.direction == StepDirection::next;
  const std::int32_t first = forward ? std::max(plan.first, 0) : std::min(plan.first, last);
  const std::int32_t step = forward ? 1 : -1;
  const std::int64_t count = forward ? std::int64_t{last} - first + 1 : std::int64_t{first} + 1;
  ArticleView view;
  for (std::int32_t i = first; forward ? i <= last : i >= 0; i += step) {
    if (plan.progress != nullptr) {
      const std::int64_t done = forward ? std::int64_t{i} - first : std::int64_t{first} - i;
      if (plan.progress->progress_poll(walk_percent(done, count))) {
        result.cancelled = true;
        break;
      }
    }
    if (!filter.key_matches(index.entry(i))) continue;
    Status s = index.read_data(index.entry_offset(i), view.record.bytes.data(), kArticleRecordSize);
    if (!s.ok()) {
      if (result.unreadable++ == 0) result.first_unreadable = s;
      continue;
    }
    if (!filter.record_matches(view.record)) continue;
    articles.look_up(&view, plan.level);
    if (!visit(i, view)) {
      result.stopped_at = i;
      break;
    }
  }
  return result;
}

}  // namespace dn
