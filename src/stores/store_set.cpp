/*
 * Owns the four stores of one data directory and runs the work that spans them. The constructor
 * links the article store to the group and text stores. open_stores finishes an interrupted swap
 * before any store reads its files, and delete_all_data and damage visit the stores in a fixed
 * order. ScanScope puts all four stores on their in-memory copies for one scope and gives each its
 * old mode back at the end.
 */
#include "stores/store_set.h"

#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/group_store.h"
#include "stores/store_swap.h"
#include "stores/text_store.h"

namespace dn {

StoreSet::StoreSet(Env& env, std::string data_dir)
    : env_(env),
      data_dir_(std::move(data_dir)),
      articles_(std::make_unique<ArticleStore>(env, data_dir_)),
      texts_(std::make_unique<TextStore>(env, data_dir_)),
      groups_(std::make_unique<GroupStore>(env, data_dir_)),
      discounts_(std::make_unique<DiscountStore>(env, data_dir_)) {
  articles_->attach_lookups(groups_.get(), texts_.get());
}

StoreSet::~StoreSet() = default;

ScanScope::ScanScope(StoreSet& stores) : stores_(stores) {
  KeyedStore* all[4] = {&stores.articles().keyed(), &stores.texts().keyed(),
                        &stores.groups().keyed(), &stores.discounts().keyed()};
  for (int i = 0; i < 4; ++i) {
    modes_[i] = all[i]->in_memory();
    // Bring each copy up to date with its file before trusting it.
    if (!modes_[i]) keep_first(status_, all[i]->refresh());
    // The store is switched even after a failed refresh, so the scan runs on the copy as it was.
    all[i]->set_in_memory(true);
  }
}

ScanScope::~ScanScope() {
  KeyedStore* all[4] = {&stores_.articles().keyed(), &stores_.texts().keyed(),
                        &stores_.groups().keyed(), &stores_.discounts().keyed()};
  for (int i = 0; i < 4; ++i) all[i]->set_in_memory(modes_[i]);
}

Status StoreSet::open_stores() {
  Status first = finish_interrupted_swap(env_, data_dir_);
  keep_first(first, articles_->open());
  keep_first(first, discounts_->open());
  keep_first(first, texts_->open());
  keep_first(first, groups_->open());
  articles_->set_article_index_in_memory(true);
  return first;
}

Status StoreSet::delete_all_data() {
  KeyedStore* in_order[4] = {&articles_->keyed(), &discounts_->keyed(), &texts_->keyed(),
                             &groups_->keyed()};
  for (KeyedStore* store : in_order) {
    Status s = store->make_empty();
    if (!s.ok()) return s;
  }
  return {};
}

Status StoreSet::damage() const {
  Status first;
  keep_first(first, articles_->keyed().damage());
  keep_first(first, discounts_->keyed().damage());
  keep_first(first, texts_->keyed().damage());
  keep_first(first, groups_->keyed().damage());
  return first;
}

}  // namespace dn
