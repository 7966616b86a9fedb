/*
 * Imports the product-group file: import_product_groups marks the run finished, begins a change
 * batch on the keyed group store, then lets a RecordReader pass each record to GroupHandler. It
 * ends by handing the handler's failure to end_import, which commits or abandons the batch.
 * GroupHandler builds a GroupRecord from each "S" record and replaces any stored group with the
 * same key. The key is the main group from field 3 with, for a product group, field 5 behind it at
 * offset 3.
 */
#include "import/group_import.h"

#include <cstring>

#include "import/import_run.h"
#include "import/record_fields.h"
#include "stores/group_store.h"

namespace dn {

namespace {

constexpr std::size_t kMainGroupChars = 3;
constexpr std::size_t kProductGroupOffset = 3;
constexpr std::size_t kProductGroupChars = 10;

class GroupHandler final : public RecordHandler {
 public:
  GroupHandler(GroupStore& groups, Host& host)
      : groups_(groups), host_(host), show_(host.interactive()) {}

  Status on_record(const Record& record) override {
    if (record.type() != 'S') return {};
    const RecordFields<6> f(record.text(), record.marks());
    GroupRecord group;
    if (f[3]) {  // absent: the main group stays zero bytes in the key
      const std::string_view main_group = first_chars(*f[3], kMainGroupChars);
      std::memcpy(group.bytes.data(), main_group.data(), main_group.size());
    }
    // Field 4 present means a main group: field 4 is the name, and fields 5 and 6 are not read, so
    // the product-group bytes stay zero.
    if (f[4]) {
      group.set_name(*f[4]);
    } else {
      if (f[5]) {
        const std::string_view product_group = first_chars(*f[5], kProductGroupChars);
        std::memcpy(group.bytes.data() + kProductGroupOffset, product_group.data(),
                    product_group.size());
      }
      if (f[6]) group.set_name(*f[6]);
    }
    // The failure is both returned to the reader and kept, because import_product_groups passes
    // handler.failure() to end_import to decide between commit and abandon.
    Status s = replace(group);
    if (!s.ok()) {
      keep_first(failure_, s);
      return s;
    }
    if (show_) host_.show_counter(Counter::records, groups_.group_last() + 1L);
    return {};
  }

  const Status& failure() const { return failure_; }

 private:
  Status replace(const GroupRecord& group) {
    std::int32_t pos = 0;
    // An existing group is removed first, and the new one goes in at the position group_find left
    // in pos.
    if (groups_.group_find(group, &pos)) {
      Status s = groups_.group_remove(&pos);
      if (!s.ok()) return s;
    }
    return groups_.group_insert(group, &pos);
  }

  GroupStore& groups_;
  Host& host_;
  const bool show_;
  Status failure_;
};

}  // namespace

Status import_product_groups(StoreSet& stores, Host& host, ImportState& state,
                             const std::string& path) {
  state.result_code = kResultFinished;
  StoreBatch groups(stores.groups().keyed(), StoreBatch::Use::changes);
  Status s = begin_batches({&groups});
  if (!s.ok()) return end_import(host, state, s, {&groups});

  GroupHandler handler(stores.groups(), host);
  RecordReader reader(stores.env(), host, state, group_import_rules());
  // Only the handler's failure decides the outcome here; what read_file itself reports is not
  // checked.
  reader.read_file(path, handler);
  return end_import(host, state, handler.failure(), {&groups});
}

}  // namespace dn
