/*
 * Moves the selection criteria between the dialog's texts and an ArticleRecord, using the
 * no-selection pattern for an empty number. It also stores new criteria and steps the browser to
 * the first match.
 */
#include "browse/selection_command.h"

#include "browse/selection.h"
#include "browse/step.h"
#include "platform/messages.h"
#include "stores/article_store.h"

namespace dn {

std::vector<ControlText> selection_dialog_controls(const ArticleRecord& criteria) {
  std::string_view number = criteria.number();
  // The comparison is exact, so a typed "#kordalin" is shown as typed.
  if (number == no_selection_pattern) number = {};
  return {
      {control::article_number, std::string(number)},
      {control::type, std::string(criteria.text(article_field::type))},
      {control::short_text1, std::string(criteria.text(article_field::short_text1))},
      {control::short_text2, std::string(criteria.text(article_field::short_text2))},
      {control::supplier, std::string(criteria.text(article_field::supplier))},
  };
}

ArticleRecord criteria_from_entries(const std::vector<ControlText>& entries) {
  ArticleRecord criteria = read_article_controls(entries);
  if (criteria.number().empty()) criteria.set_text(article_field::number, no_selection_pattern);
  return criteria;
}

bool apply_selection(ArticleBrowser& browser, const ArticleRecord& criteria, Host& host) {
  // The criteria are stored before the scan, so they stay in force even when nothing matches.
  browser.selection_criteria = criteria;
  StoreSet& stores = browser.stores();
  // -1 makes step_to_match start at the first article.
  std::int32_t position = -1;
  std::int64_t unreadable = 0;
  bool found = false;
  {
    // The scope ends before the store returns to file mode and before any message is shown.
    ScanScope scope(stores);
    found = step_to_match(stores, criteria, &position, StepDirection::next, &unreadable);
  }
  stores.articles().set_article_index_in_memory(false);
  if (found) {
    browser.show_at(position);
  } else {
    host.show_message(kCaption, kSelectionNotFoundText, Icon::warning);
  }
  if (unreadable > 0) {
    host.show_message(kCaption, unreadable_articles_text(unreadable), Icon::warning);
  }
  return found;
}

}  // namespace dn
