// The start of every run that uses the data, and the values the process owns from start
// to end: the instance lock, data_dir, the four stores, the price values and result_code.
//
// A run is one Session, created by main and passed down; nothing of it lives in globals.
// The interactive start (gui/) and the command line (shell/command_line.h) both begin with
// Session::start.
//
// Threads: one thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "browse/price_settings.h"
#include "platform/env.h"
#include "platform/instance_lock.h"
#include "platform/status.h"
#include "shell/config.h"
#include "stores/store_set.h"

namespace dn {

enum class StartResult {
  ready,            // lock held, data_dir fixed, stores open, copper and markup loaded
  second_instance,  // another process holds the lock; nothing else was done (failure_text()
                    // says so)
  failed,           // see Session::failure_text()
};

// The exit code of a run that could not start: another instance runs, or the lock file, the
// working directory or a store could not be used. It differs from every import result (0,
// 1, 2, 4), so a script never takes such a run for a finished import.
inline constexpr int kExitStartFailed = 3;

class Session {
 public:
  // `env` must outlive the session. Nothing is taken or opened yet.
  explicit Session(Env& env);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Takes the instance lock at `lock_path` without waiting, sets data_dir to the working
  // directory, opens the stores (StoreSet::open_stores) and loads copper_price and
  // markup_factor from the configuration. On `failed` and `second_instance`,
  // failure_text() holds one German sentence naming what failed or that the program runs; when a
  // store failed the lock stays held until the session ends, so no other instance touches the data
  // meanwhile. Call once.
  StartResult start(const std::string& lock_path);
  const std::string& failure_text() const { return failure_text_; }
  // After a `ready` start: one German sentence when a store index was found damaged (it
  // was loaded as far as it is whole), else empty.
  const std::string& damage_text() const { return damage_text_; }

  Env& env() { return env_; }
  // Valid after a start that got past the lock.
  const std::string& data_dir() const { return data_dir_; }
  std::string ini_path() const { return dn::ini_path(data_dir_); }
  Config config() const { return Config(env_, ini_path()); }
  // Requires start() == ready.
  StoreSet& stores() { return *stores_; }

  // Reads WAEHRUNG and EURO into prices and derives euro_factor (interactive start; the
  // unattended run reads WAEHRUNG as well, to know whether the import changed it).
  void load_currency();

  // The price settings the process owns (copper and markup loaded by start(), currency by
  // load_currency()), and the last import's result, the process exit code.
  PriceSettings prices;
  std::int16_t result_code = 0;

 private:
  Env& env_;
  std::unique_ptr<InstanceLock> lock_;
  std::string data_dir_;
  std::unique_ptr<StoreSet> stores_;
  std::string failure_text_;
  std::string damage_text_;
};

}  // namespace dn
