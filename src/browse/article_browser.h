// The article pane's state without any window: the current position, the article shown
// there together with what article_read looks up for it, and the selection criteria; and
// the browsing steps that change them. The pane (gui/) owns one ArticleBrowser and draws
// what current() holds; the selection, search and edit commands read and change the same
// object.
//
// Threads: one thread, the one that uses the StoreSet.
#pragma once

#include <cstdint>
#include <string>

#include "browse/step.h"
#include "stores/records.h"
#include "stores/store_set.h"

namespace dn {

// The current article as the pane shows it. Texts are Windows-1252, as stored.
struct ShownArticle {
  ArticleRecord record;
  std::string main_group_name;     // empty when the article has none or it is not stored
  std::string product_group_name;  // likewise
  // The text of the long-text box: pane_long_text of the text block and the article's own
  // long text, a single blank when both are empty.
  std::string long_text_box = " ";
};

// Reads the article at `position` with lookup level 2 into *out. When the store holds no
// article there (or it cannot be read), *out becomes the all-zero record with empty names
// and a single blank as long text, and the result is false.
bool read_shown_article(StoreSet& stores, std::int32_t position, ShownArticle* out);

class ArticleBrowser {
 public:
  // `stores` must be open and outlive the browser. Position 0, no selection ("#KORDALIN"),
  // nothing read yet: call show_current() before the first paint.
  explicit ArticleBrowser(StoreSet& stores);

  // Reads the article at current_position() into current().
  void show_current();
  // Moves to `position` and reads the article there (search, selection and edits end so).
  void show_at(std::int32_t position);

  // F3/F4: the previous or next article, in index order, that matches the criteria. On a
  // match the position moves and the article is read; at the first or last match, and in
  // an empty store, nothing changes and the result is false. The scan works on the
  // in-memory index; afterwards the article store is left in file mode, so that later hand
  // edits reach ARTIKEL.IDX at once.
  bool step(StepDirection direction);

  std::int32_t current_position() const { return current_position_; }
  const ShownArticle& current() const { return current_; }
  bool store_empty() const;
  // The stores the browser reads (the selection, search and edit commands write through
  // them).
  StoreSet& stores() { return stores_; }

  // The patterns F3 and F4 step by (browse/selection.h); the selection and search commands
  // replace them.
  ArticleRecord selection_criteria;

 private:
  StoreSet& stores_;
  std::int32_t current_position_ = 0;
  ShownArticle current_;
};

}  // namespace dn
