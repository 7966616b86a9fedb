/*
 * Wraps a KeyedStore laid out for group records in whole-field key order. group_find and
 * group_read answer true or false and pass failures to last_error_; insert and remove return their
 * Status.
 */
#include "stores/group_store.h"

#include <cstring>

namespace dn {

GroupStore::GroupStore(Env& env, std::string data_dir)
    : store_(env, std::move(data_dir),
             StoreLayout{kGroupIndex, kGroupData, kGroupEntrySize, kGroupKeySize, true}) {}

bool GroupStore::group_find(const GroupRecord& key, std::int32_t* position) {
  Status s;
  bool found = store_.find(key.key(), position, &s);
  keep_first(last_error_, s);
  return found;
}

bool GroupStore::group_read(GroupRecord* out, std::int32_t position) {
  Status s;
  if (store_.read_entry_record(position, out->bytes.data(), kGroupRecordSize, current_entry_, &s))
    return true;
  keep_first(last_error_, s);
  return false;
}

Status GroupStore::group_insert(const GroupRecord& record, std::int32_t* position) {
  GroupRecord rec = record;
  rec.bytes[13] = 0;
  return store_.insert(rec.key(), rec.bytes.data(), kGroupRecordSize, nullptr, 0, position);
}

Status GroupStore::group_remove(std::int32_t* position) {
  Status s = store_.remove(*position);
  // The position steps back only on success, and never below zero: removing at 5 leaves 4, and
  // removing at 0 leaves 0.
  if (s.ok()) *position = *position > 0 ? *position - 1 : 0;
  return s;
}

}  // namespace dn
