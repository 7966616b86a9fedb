// The discount-group store: RABATT.DAT holds 52-byte discount records, RABATT.IDX 10-byte
// entries (5-byte key, a zero byte, 32-bit offset) in the case-insensitive key order. Equal
// keys are kept side by side; the store is emptied as a whole before a discount import.
//
// The index copy is kept between operations and reloaded only when RABATT.IDX changed on
// disk; imports switch to memory mode and write the index once at their end.
// Threads: one thread at a time.
#pragma once

#include "stores/keyed_store.h"
#include "stores/records.h"

namespace dn {

class DiscountStore {
 public:
  DiscountStore(Env& env, std::string data_dir);

  Status open() { return store_.create_or_open(); }

  bool discount_find(const DiscountRecord& key, std::int32_t* position);
  bool discount_read(DiscountRecord* out, std::int32_t position);
  Status discount_insert(const DiscountRecord& record, std::int32_t* position);
  // Empties the store: header -1 (in memory mode at the next flush); RABATT.DAT untouched.
  Status discount_empty();
  Status flush_index() { return store_.flush_index(); }

  std::int32_t discount_last() const { return store_.last(); }
  const char* current_discount_entry() const { return current_entry_; }

  // Looks a discount group up by its key and reads it: the common step of the imports.
  bool find_group(std::string_view group, DiscountRecord* out);

  const Status& last_error() const { return last_error_; }
  void clear_error() { last_error_ = {}; }
  KeyedStore& keyed() { return store_; }

 private:
  KeyedStore store_;
  char current_entry_[kDiscountEntrySize] = {};
  Status last_error_;
};

}  // namespace dn
