#include "browse/step.h"

#include <algorithm>

#include "browse/selection.h"
#include "stores/article_store.h"

namespace dn {

bool step_to_match(StoreSet& stores, const ArticleRecord& criteria, std::int32_t* position,
                   StepDirection direction) {
  ScanScope scope(stores);
  KeyedStore& index = stores.articles().keyed();
  const std::int32_t last = index.last();
  if (last < 0) return false;
  const SelectionTest test(criteria);
  ArticleRecord record;
  auto try_at = [&](std::int32_t i) {
    if (!test.key_matches(index.entry(i))) return false;
    if (!index.read_data(index.entry_offset(i), record.bytes.data(), kArticleRecordSize).ok())
      return false;
    return test.matches(record);
  };
  if (direction == StepDirection::next) {
    for (std::int32_t i = std::max(*position, -1) + 1; i <= last; ++i) {
      if (try_at(i)) {
        *position = i;
        return true;
      }
    }
  } else {
    for (std::int32_t i = std::min(*position - 1, last); i >= 0; --i) {
      if (try_at(i)) {
        *position = i;
        return true;
      }
    }
  }
  return false;
}

}  // namespace dn
