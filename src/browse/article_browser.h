// The article pane's state without any window: the current position, the article shown
// there as article_read returns it at lookup level 2 (record, group records, text block,
// own long text), and the selection criteria; and the browsing steps that change them. The
// pane (gui/) owns one ArticleBrowser and draws what current() holds; the selection,
// search and edit commands read and change the same object.
//
// Threads: one thread, the one that uses the StoreSet.
#pragma once

#include <cstdint>

#include "browse/step.h"
#include "stores/article_view.h"
#include "stores/records.h"
#include "stores/store_set.h"

namespace dn {

// Reads the article at `position` with lookup level 2 into *out. When the store holds no
// article there (or it cannot be read), *out becomes the all-zero record with nothing
// looked up, and the result is false.
bool read_shown_article(StoreSet& stores, std::int32_t position, ArticleView* out);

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
  // an empty store, nothing changes and the result is false. Articles whose record could
  // not be read are passed over and counted into *unreadable (when given). The scan works
  // on the in-memory index; afterwards the article store is left in file mode, so that
  // later hand edits reach ARTIKEL.IDX at once.
  bool step(StepDirection direction, std::int64_t* unreadable = nullptr);

  std::int32_t current_position() const { return current_position_; }
  const ArticleView& current() const { return current_; }
  bool store_empty() const;

  // The patterns F3 and F4 step by (browse/selection.h); the selection and search commands
  // replace them.
  ArticleRecord selection_criteria;

 private:
  StoreSet& stores_;
  std::int32_t current_position_ = 0;
  ArticleView current_;
};

}  // namespace dn
