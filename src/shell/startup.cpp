#include "shell/startup.h"

#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/text_store.h"

namespace dn {

namespace {

// The sentence on the first damaged index a start found, with what mends it: the article
// and text stores are tested and reorganised; the group stores have no reorganisation,
// importing their file again builds them anew.
std::string store_damage_text(StoreSet& stores) {
  struct Found {
    const Status& damage;
    const char* again;  // null: tested and reorganised
  };
  const Found order[] = {
      {stores.articles().keyed().damage(), nullptr},
      {stores.discounts().keyed().damage(), kImportDiscountsAgainAdvice},
      {stores.texts().keyed().damage(), nullptr},
      {stores.groups().keyed().damage(), kImportGroupsAgainAdvice},
  };
  for (const Found& f : order) {
    if (f.damage.ok()) continue;
    if (f.again == nullptr) return describe_failure(f.damage);
    return damaged_index_text(f.damage.file(), f.again);
  }
  return {};
}

}  // namespace

Session::Session(Env& env) : env_(env) {}

Session::~Session() = default;

StartResult Session::start(const std::string& lock_path) {
  lock_ = std::make_unique<InstanceLock>(lock_path);
  Status s = lock_->acquire();
  if (s.kind() == ErrorKind::busy) {
    failure_text_ = kAlreadyRunningText;
    return StartResult::second_instance;
  }
  if (!s.ok()) {
    failure_text_ = lock_file_failed_text(lock_path);
    return StartResult::failed;
  }
  s = find_data_dir(&data_dir_);
  if (!s.ok()) {
    failure_text_ = kWorkingDirectoryText;
    return StartResult::failed;
  }
  stores_ = std::make_unique<StoreSet>(env_, data_dir_);
  s = stores_->open_stores();
  if (!s.ok()) {
    failure_text_ = describe_failure(s);
    return StartResult::failed;
  }
  // A damaged index is loaded as far as it is whole: the program starts and says so.
  damage_text_ = store_damage_text(*stores_);
  Config cfg = config();
  prices.copper_price = cfg.load_copper_price();
  prices.markup_factor = cfg.load_markup_factor();
  return StartResult::ready;
}

void Session::load_currency() {
  Config cfg = config();
  prices.data_currency = cfg.load_data_currency();
  prices.show_in_euro = cfg.load_show_in_euro();
  prices.euro_factor = derive_euro_factor(prices.data_currency, prices.show_in_euro);
}

}  // namespace dn
