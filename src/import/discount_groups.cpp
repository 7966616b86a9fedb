/*
 * Answers discount-group lookups from memory, asking the store only the first time a group is
 * named.
 */
#include "import/discount_groups.h"

namespace dn {

bool DiscountGroups::find(std::string_view group, DiscountRecord* out) {
  auto it = known_.find(group);
  if (it == known_.end()) {
    if (known_.size() >= kMostRemembered) known_.clear();
    std::optional<DiscountRecord> found;
    DiscountRecord record;
    store_.clear_error();
    if (store_.find_group(group, &record)) found = record;
    // A read error goes to failure() and is not remembered, so a later lookup asks the store
    // again.
    if (!store_.last_error().ok()) {
      keep_first(failure_, store_.last_error());
      return false;
    }
    it = known_.emplace(std::string(group), found).first;
  }
  if (!it->second) return false;
  *out = *it->second;
  return true;
}

}  // namespace dn
