#include "stores/store_set.h"

// Placeholder definitions until the stores themselves land.
namespace dn {
class ArticleStore {};
class TextStore {};
class GroupStore {};
class DiscountStore {};

StoreSet::StoreSet(Env& env, std::string data_dir) : env_(env), data_dir_(std::move(data_dir)) {}
StoreSet::~StoreSet() = default;

Status StoreSet::open_stores() { return {}; }

}  // namespace dn
