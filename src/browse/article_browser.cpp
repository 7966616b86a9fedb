#include "browse/article_browser.h"

#include "browse/long_text_view.h"
#include "browse/selection.h"
#include "stores/article_store.h"
#include "stores/text_store.h"

namespace dn {

bool read_shown_article(StoreSet& stores, std::int32_t position, ShownArticle* out) {
  ArticleStore& articles = stores.articles();
  ArticleRecord record;
  if (position < 0 || !articles.article_read(&record, position, 2)) {
    articles.clear_error();
    *out = ShownArticle{};
    return false;
  }
  out->record = record;
  out->main_group_name = std::string(articles.main_group_record.name());
  out->product_group_name = std::string(articles.product_group_record.name());
  const TextStore& texts = stores.texts();
  out->long_text_box = pane_long_text(field_text(texts.text_block(), kTextBufferSize),
                                      field_text(texts.long_text(), kTextBufferSize));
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

bool ArticleBrowser::step(StepDirection direction) {
  bool moved = false;
  {
    ScanScope scope(stores_);
    if (!store_empty() &&
        step_to_match(stores_, selection_criteria, &current_position_, direction)) {
      read_shown_article(stores_, current_position_, &current_);
      moved = true;
    }
  }
  stores_.articles().set_article_index_in_memory(false);
  return moved;
}

}  // namespace dn
