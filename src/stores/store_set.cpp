#include "stores/store_set.h"

namespace dn {

StoreSet::StoreSet(Env& env, std::string data_dir) : env_(env), data_dir_(std::move(data_dir)) {}
StoreSet::~StoreSet() = default;

Status StoreSet::open_stores() { return {}; }

}  // namespace dn
