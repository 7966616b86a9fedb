/*
 * Wraps a KeyedStore laid out for discount records, with the ordinary rather than whole-field key
 * order. Lookups and reads answer only true or false and pass any failure to last_error_ through
 * keep_first, while inserting and emptying return their Status directly. find_group chains a key
 * lookup and a read.
 */
#include "stores/discount_store.h"

#include <cstring>

namespace dn {

DiscountStore::DiscountStore(Env& env, std::string data_dir)
    : store_(
          env, std::move(data_dir),
          StoreLayout{kDiscountIndex, kDiscountData, kDiscountEntrySize, kDiscountKeySize, false}) {
}

bool DiscountStore::discount_find(const DiscountRecord& key, std::int32_t* position) {
  Status s;
  bool found = store_.find(key.bytes.data(), position, &s);
  keep_first(last_error_, s);
  return found;
}

bool DiscountStore::discount_read(DiscountRecord* out, std::int32_t position) {
  Status s;
  if (store_.read_entry_record(position, out->bytes.data(), kDiscountRecordSize, current_entry_,
                               &s))
    return true;
  keep_first(last_error_, s);
  return false;
}

Status DiscountStore::discount_insert(const DiscountRecord& record, std::int32_t* position) {
  DiscountRecord rec = record;
  // Byte 4 is zeroed in a copy, so the caller's record stays as it was; the same bytes serve as
  // both key and record.
  rec.bytes[4] = 0;
  return store_.insert(rec.bytes.data(), rec.bytes.data(), kDiscountRecordSize, nullptr, 0,
                       position);
}

Status DiscountStore::discount_empty() {
  return store_.remove_all();
}

bool DiscountStore::find_group(std::string_view group, DiscountRecord* out) {
  DiscountRecord key;
  key.set_group(group);
  std::int32_t pos = 0;
  return discount_find(key, &pos) && discount_read(out, pos);
}

}  // namespace dn
