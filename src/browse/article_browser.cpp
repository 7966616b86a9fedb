/*
 * Keeps the pane's position and article in step: each move reads through read_shown_article at
 * lookup level 2 inside a ScanScope, and a failed or out-of-range read shows an empty article
 * rather than a stale one.
 */
#include "browse/article_browser.h"

#include "browse/selection.h"
#include "stores/article_store.h"

namespace dn {

bool read_shown_article(StoreSet& stores, std::int32_t position, ArticleView* out) {
  ArticleStore& articles = stores.articles();
  // A negative position is never read; either way the store's error is cleared before returning
  // false.
  if (position < 0 || !articles.article_read(out, position, 2)) {
    articles.clear_error();
    *out = ArticleView{};
    return false;
  }
  return true;
}

ArticleBrowser::ArticleBrowser(StoreSet& stores) : stores_(stores) {
  selection_criteria.set_text(article_field::number, no_selection_pattern);
}

bool ArticleBrowser::store_empty() const {
  return stores_.articles().article_last() < 0;
}

void ArticleBrowser::show_current() {
  ScanScope scope(stores_);
  read_shown_article(stores_, current_position_, &current_);
}

void ArticleBrowser::show_at(std::int32_t position) {
  current_position_ = position;
  show_current();
}

bool ArticleBrowser::step(StepDirection direction, std::int64_t* unreadable) {
  bool moved = false;
  {
    ScanScope scope(stores_);
    if (!store_empty() &&
        step_to_match(stores_, selection_criteria, &current_position_, direction, unreadable)) {
      read_shown_article(stores_, current_position_, &current_);
      moved = true;
    }
  }
  // Runs once the ScanScope has ended, whether or not a match was found.
  stores_.articles().set_article_index_in_memory(false);
  return moved;
}

}  // namespace dn
