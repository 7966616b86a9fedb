#include "shell/startup.h"

namespace dn {

Session::Session(Env& env) : env_(env) {}

Session::~Session() = default;

StartResult Session::start(const std::string& lock_path) {
  lock_ = std::make_unique<InstanceLock>(lock_path);
  Status s = lock_->acquire();
  if (s.kind() == ErrorKind::busy) return StartResult::second_instance;
  if (!s.ok()) {
    failure_text_ = "Die Sperrdatei " + lock_path +
                    " kann nicht angelegt werden; das Programm wird nicht gestartet.";
    return StartResult::failed;
  }
  s = find_data_dir(&data_dir_);
  if (!s.ok()) {
    failure_text_ = "Das Arbeitsverzeichnis ist nicht zug\u00e4nglich.";
    return StartResult::failed;
  }
  stores_ = std::make_unique<StoreSet>(env_, data_dir_);
  s = stores_->open_stores();
  if (!s.ok()) {
    failure_text_ = file_failure_text(s);
    return StartResult::failed;
  }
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

std::string file_failure_text(const Status& status) {
  const std::string& file = status.file();
  switch (status.kind()) {
    case ErrorKind::not_found:
      return "Die Datei " + file + " ist nicht vorhanden.";
    case ErrorKind::busy:
      return "Die Datei " + file + " wird von einem anderen Programm benutzt.";
    case ErrorKind::damaged:
      return "Die Datei " + file + " ist besch\u00e4digt.";
    case ErrorKind::no_space:
      return "Kein Platz mehr auf dem Datentr\u00e4ger f\u00fcr die Datei " + file + ".";
    default:
      return "Die Datei " + file + " kann nicht ge\u00f6ffnet werden.";
  }
}

}  // namespace dn
