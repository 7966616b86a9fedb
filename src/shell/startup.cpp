/*
 * Brings a Session to `ready` in a fixed order: the instance lock, then the working directory as
 * data_dir, then the stores, then copper price and markup from the configuration. The first step
 * that fails stops the start with its sentence in failure_text_. load_currency is called
 * separately and reads the currency values later.
 */
#include "shell/startup.h"

#include "platform/messages.h"

namespace dn {

Session::Session(Env& env) : env_(env) {}

Session::~Session() = default;

StartResult Session::start(const std::string& lock_path) {
  lock_ = std::make_unique<InstanceLock>(lock_path);
  Status s = lock_->acquire();
  // `busy` is tested before the general failure, so a running instance gets its own result and
  // text instead of the lock-file message.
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
  if (!stores_->damage().ok()) damage_text_ = describe_failure(stores_->damage());
  // config() builds its Config from data_dir_, so this must come after find_data_dir has set it.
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
