// The product-group store: WARENGR.DAT holds 56-byte group records, WARENGR.IDX 18-byte
// entries (14-byte group key, 32-bit offset) sorted by the whole-field group-key order.
// A main group's key is its code (up to 3 characters) zero-filled; a product group's key is
// the 3-character main-group code followed by the product-group code.
//
// The index copy is kept between operations and reloaded only when WARENGR.IDX changed on
// disk; imports switch to memory mode and write the index once at their end.
// Threads: one thread at a time.
#pragma once

#include "stores/keyed_store.h"
#include "stores/records.h"

namespace dn {

class GroupStore {
 public:
  GroupStore(Env& env, std::string data_dir);

  Status open() { return store_.create_or_open(); }

  // True and the position of the entry whose key equals the record's 14-byte key.
  bool group_find(const GroupRecord& key, std::int32_t* position);
  // False when position is outside 0..group_last() or the record cannot be read (damage is
  // kept in last_error()); else the record and current_group_entry.
  bool group_read(GroupRecord* out, std::int32_t position);
  // Appends the record and inserts its entry in sorted place.
  Status group_insert(const GroupRecord& record, std::int32_t* position);
  // Removes the entry; the position variable becomes max(position - 1, 0).
  Status group_remove(std::int32_t* position);
  Status flush_index() { return store_.flush_index(); }

  std::int32_t group_last() const { return store_.last(); }
  const char* current_group_entry() const { return current_entry_; }

  const Status& last_error() const { return last_error_; }
  void clear_error() { last_error_ = {}; }
  KeyedStore& keyed() { return store_; }

 private:
  KeyedStore store_;
  char current_entry_[kGroupEntrySize] = {};
  Status last_error_;
};

}  // namespace dn
