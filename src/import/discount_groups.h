// The discount groups an article or price import looks up, remembered for the length of the
// import: those imports never change the discount store, and a delivery names the same few
// hundred groups again and again, so each group is searched and read once.
//
// Threads: belongs to the import that owns it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "stores/discount_store.h"

namespace dn {

class DiscountGroups {
 public:
  // The store must outlive this and must not change while it is used.
  explicit DiscountGroups(DiscountStore& store) : store_(store) {}

  // DiscountStore::find_group, answered from memory after the first time. A group that
  // cannot be read (an I/O error, damage) counts as not found, is not remembered, and its
  // failure is kept in failure(): the import must not go on as if the group were unknown.
  bool find(std::string_view group, DiscountRecord* out);
  // The first lookup that failed (ok when none).
  const Status& failure() const { return failure_; }

 private:
  // More names than any real delivery has start the memory afresh, so hostile input cannot
  // make it grow without end.
  static constexpr std::size_t kMostRemembered = 4096;

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };

  DiscountStore& store_;
  Status failure_;
  std::unordered_map<std::string, std::optional<DiscountRecord>, Hash, std::equal_to<>> known_;
};

}  // namespace dn
