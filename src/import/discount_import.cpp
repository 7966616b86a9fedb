#include "import/discount_import.h"

#include <memory>

#include "import/import_run.h"
#include "import/record_fields.h"
#include "platform/messages.h"
#include "stores/discount_store.h"
#include "stores/store_swap.h"

namespace dn {

namespace {

constexpr std::size_t kKeyChars = 4;

// Adds each "R" record to `target`: the discount store itself (an unattended run), or the
// copy that is to replace it (a run from the dialog).
class DiscountHandler final : public RecordHandler {
 public:
  DiscountHandler(KeyedStore& target, Host& host) : target_(target), host_(host) {}

  Status on_record(const Record& record) override {
    if (record.type() != 'R') return {};
    const RecordFields<6> f(record.text(), record.marks());
    if (!f[3]) return {};  // no key
    DiscountRecord group;
    group.set_group(discount_key(*f[3]));
    if (f[4]) group.set_kind(parse_uint8(f[4]));
    if (f[5]) group.set_value(parse_int32(f[5]));
    if (f[6]) group.set_description(*f[6]);
    take();
    group.bytes[4] = 0;
    std::int32_t pos = 0;
    Status s = target_.insert(group.bytes.data(), group.bytes.data(), kDiscountRecordSize, nullptr,
                              0, &pos);
    if (!s.ok()) {
      keep_first(failure_, s);
      return s;
    }
    if (host_.interactive()) host_.show_counter(Counter::records, target_.last() + 1L);
    return {};
  }
  // A file without groups, read to its end, replaces the store by nothing.
  Status on_end_of_file() override {
    take();
    return {};
  }

  const Status& failure() const { return failure_; }
  // Whether the file was taken: a group was read, or the end of the file reached.
  bool taken() const { return taken_; }

 private:
  void take() {
    if (taken_) return;
    taken_ = true;
    if (host_.interactive()) host_.show_counter(Counter::records, 0);
  }

  KeyedStore& target_;
  Host& host_;
  bool taken_ = false;
  Status failure_;
};

// The copy a run from the dialog collects the groups in (A.DAT/A.IDX, store_swap.h). It is
// put in place of the discount store only once it is complete, so that a failure at any
// point leaves the stored groups as they were, and the new groups start RABATT.DAT anew.
class ReplacingCopy {
 public:
  explicit ReplacingCopy(DiscountStore& discounts)
      : env_(discounts.keyed().env()),
        dir_(discounts.keyed().data_dir()),
        copy_(env_, dir_,
              StoreLayout{kCopyIndex, kCopyData, kDiscountEntrySize, kDiscountKeySize, false}) {}
  ~ReplacingCopy() { drop(); }
  ReplacingCopy(const ReplacingCopy&) = delete;
  ReplacingCopy& operator=(const ReplacingCopy&) = delete;

  KeyedStore& store() { return copy_; }

  // An empty copy, in memory and bulk mode. Copies left by unfinished work go first; a
  // swap that could not be finished (the next start finishes it) keeps its copy, and the
  // run does not begin. The copy's index holds behind its header what RABATT.IDX holds
  // behind its own: emptying the store changes only the header, and the groups written
  // into it then cover the old entries one by one.
  Status begin(KeyedStore& discounts) {
    if (env_.file_exists(dir_ + kSwapMarker))
      return Status::error(ErrorKind::io, dir_ + kSwapMarker, 0, "unfinished swap");
    remove_files();
    std::string index;
    Status s = read_whole_file(env_, discounts.index_path(), &index);
    if (!s.ok()) return s;
    index.replace(0, std::min<std::size_t>(index.size(), 4), std::string(4, '\xFF'));
    made_ = true;
    s = write_whole_file(env_, dir_ + kCopyData, std::string());
    if (s.ok()) s = write_whole_file(env_, dir_ + kCopyIndex, index);
    if (s.ok()) s = copy_.create_or_open();
    copy_.set_in_memory(true);
    copy_.begin_bulk();
    return s;
  }

  // Writes the copy, makes it durable and swaps it in for RABATT.DAT/RABATT.IDX; the
  // discount store then shows it.
  Status put_in_place(KeyedStore& discounts) {
    // Writing the copy's index makes its data file durable first (keyed_store.h).
    Status s = copy_.end_bulk();
    if (s.ok()) s = copy_.flush_index();
    if (s.ok()) s = copy_.close_files();
    if (!s.ok()) return s;
    s = discounts.close_files();
    if (s.ok()) s = swap_in_copy(env_, dir_, kDiscountData, kDiscountIndex);
    // Once the marker is written, the copy belongs to the swap: the next start finishes it.
    if (s.ok() || env_.file_exists(dir_ + kSwapMarker)) made_ = false;
    if (!s.ok() && env_.file_exists(dir_ + kSwapMarker)) {
      // Half swapped: the next start finishes it; until then the store stays shut.
      discounts.block(s);
      return s;
    }
    Status reloaded = discounts.reload();
    return s.ok() ? reloaded : s;
  }

  // Removes the copy's files (nothing when none was made).
  void drop() {
    if (!made_) return;
    made_ = false;
    (void)copy_.close_files();
    remove_files();
  }

 private:
  void remove_files() {
    (void)env_.remove_file(dir_ + kCopyData);
    (void)env_.remove_file(dir_ + kCopyIndex);
    (void)env_.remove_file(dir_ + kCopyIndex + ".tmp");
  }

  Env& env_;
  std::string dir_;
  KeyedStore copy_;
  bool made_ = false;
};

}  // namespace

std::string_view discount_key(std::string_view field) {
  std::string_view key = first_chars(field, kKeyChars);
  // The blanks are taken off from the fourth character down, and only while there is one at
  // the place: a key shorter than four characters keeps what it has.
  for (std::size_t place = kKeyChars; place > 1 && key.size() == place && key.back() == ' ';
       --place) {
    key.remove_suffix(1);
  }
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
      state.failure = opened;
      state.stop = true;
      host.show_message(kCaption, kDiscountIndexNotOpenedText, Icon::error);
      return opened;
    }
  }
  if (replace_store) {
    ReplacingCopy copy(discounts);
    Status s = copy.begin(discounts.keyed());
    if (!s.ok()) return end_import(host, state, s, {});
    DiscountHandler handler(copy.store(), host);
    RecordReader reader(stores.env(), host, state, discount_import_rules());
    reader.read_file(path, handler);
    s = handler.failure();
    if (s.ok() && handler.taken()) s = copy.put_in_place(discounts.keyed());
    return end_import(host, state, s, {});
  }

  StoreBatch batch(discounts.keyed(), StoreBatch::Use::changes);
  Status s = begin_batches({&batch});
  if (!s.ok()) return end_import(host, state, s, {&batch});

  DiscountHandler handler(discounts.keyed(), host);
  RecordReader reader(stores.env(), host, state, discount_import_rules());
  reader.read_file(path, handler);
  return end_import(host, state, handler.failure(), {&batch});
}

}  // namespace dn
