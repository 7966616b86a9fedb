#include "import/discount_import.h"

#include <memory>

#include "import/import_run.h"
#include "import/record_fields.h"
#include "platform/messages.h"
#include "stores/discount_store.h"

namespace dn {

namespace {

constexpr std::size_t kKeyChars = 4;
constexpr const char* kIndexNotOpened = "RABATT.IDX kann nicht geöffnet werden.";

class DiscountHandler final : public RecordHandler {
 public:
  DiscountHandler(DiscountStore& discounts, Host& host, bool replace_store)
      : discounts_(discounts), host_(host), show_(host.interactive()), must_empty_(replace_store) {}

  Status on_record(const Record& record) override {
    if (record.type() != 'R') return {};
    const RecordFields<6> f(record.text());
    if (!f[3]) return {};  // no key
    DiscountRecord group;
    group.set_group(discount_key(*f[3]));
    if (f[4]) group.set_kind(parse_uint8(f[4]));
    if (f[5]) group.set_value(parse_int32(f[5]));
    if (f[6]) group.set_description(*f[6]);
    Status s = empty_store();
    std::int32_t pos = 0;
    if (s.ok()) s = discounts_.discount_insert(group, &pos);
    if (!s.ok()) {
      keep_first(failure_, s);
      return s;
    }
    if (show_) host_.show_counter(Counter::records, discounts_.discount_last() + 1L);
    return {};
  }
  // A file without groups, read to its end, replaces the store by nothing.
  Status on_end_of_file() override {
    Status s = empty_store();
    keep_first(failure_, s);
    return s;
  }

  const Status& failure() const { return failure_; }

 private:
  // Empties the store once, in file mode, so that RABATT.IDX says -1 at once and the new
  // groups are written from the start of RABATT.DAT.
  Status empty_store() {
    if (!must_empty_) return {};
    must_empty_ = false;
    KeyedStore& keyed = discounts_.keyed();
    keyed.set_in_memory(false);
    Status s = discounts_.discount_empty();
    keyed.set_in_memory(true);
    if (s.ok() && show_) host_.show_counter(Counter::records, 0);
    return s;
  }

  DiscountStore& discounts_;
  Host& host_;
  const bool show_;
  bool must_empty_;
  Status failure_;
};

}  // namespace

std::string_view discount_key(std::string_view field) {
  std::string_view key = first_chars(field, kKeyChars);
  while (key.size() > 1 && key.back() == ' ') key.remove_suffix(1);
  return key;
}

Status import_discount_groups(StoreSet& stores, Host& host, ImportState& state,
                              const std::string& path) {
  state.result_code = kResultFinished;
  DiscountStore& discounts = stores.discounts();
  const bool replace_store = host.interactive();
  if (replace_store) {
    // The store is emptied through RABATT.IDX: make sure it can be opened before reading.
    std::unique_ptr<File> index;
    Status opened =
        stores.env().open_file(discounts.keyed().index_path(), OpenMode::change, &index);
    if (!opened.ok()) {
      state.result_code = kResultNotRead;
      state.stop = true;
      host.show_message(kCaption, kIndexNotOpened, Icon::error);
      return opened;
    }
  }
  StoreBatch batch(discounts.keyed(), StoreBatch::Use::changes);
  Status s = begin_batches({&batch});
  if (!s.ok()) return end_import(host, state, s, {&batch});

  DiscountHandler handler(discounts, host, replace_store);
  RecordReader reader(stores.env(), host, state, discount_import_rules());
  reader.read_file(path, handler);
  return end_import(host, state, handler.failure(), {&batch});
}

}  // namespace dn
