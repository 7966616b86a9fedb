// The walk over the article index that stepping, the search and the export share: it
// visits, in index order or backwards, the articles that pass a filter, and counts those it
// has to pass over because their record cannot be read.
//
// At each position, in this order:
//   1. the progress poll, when the plan names a host: the percentage of the positions
//      walked so far; ESC ends the walk (cancelled);
//   2. the filter's key test on the 16 key bytes of the index entry (the article number as
//      stored), so that an article excluded by its number costs no read of ARTIKEL.DAT;
//   3. the read of the 302-byte record. A record that cannot be read (its offset past the
//      end of ARTIKEL.DAT, a short read, an I/O error) is counted in `unreadable`, the first
//      such failure kept, and the walk goes on with the next position;
//   4. the filter's record test on the bare record;
//   5. the lookups of the plan's level (ArticleStore::look_up), for the passing articles only;
//   6. the visit, which returns false to end the walk at that position.
//
// The walk runs inside a ScanScope: every store works on its in-memory index copy, and the
// stores' modes are as before when it returns. Records are read through the article store's
// read window, so an ascending walk costs a few large reads, not one per record.
//
// Threads: one thread; the stores are only read. The view passed to the visit is the walk's
// own, valid during the call; copy it to keep it.
#pragma once

#include <cstdint>
#include <functional>

#include "browse/selection.h"
#include "platform/host.h"
#include "platform/status.h"
#include "stores/article_view.h"
#include "stores/records.h"
#include "stores/store_set.h"

namespace dn {

enum class StepDirection { next, previous };

// What a walk asks of each article, the cheaper question first. Both default to passing.
class WalkFilter {
 public:
  virtual ~WalkFilter() = default;
  // `key`: the 16 key bytes of the index entry.
  virtual bool key_matches(const char* key) const;
  virtual bool record_matches(const ArticleRecord& record) const;
};

struct WalkPlan {
  // The first position looked at; the walk clamps it to the store.
  std::int32_t first = 0;
  // next: from `first` up to article_last; previous: from `first` down to 0.
  StepDirection direction = StepDirection::next;
  // The lookups made for an article that passes the filter (article_view.h).
  int level = 0;
  // Polled at every position when set; not owned.
  Host* progress = nullptr;
};

struct WalkResult {
  bool cancelled = false;        // ESC in the progress poll ended the walk
  std::int32_t stopped_at = -1;  // the position whose visit ended the walk, else -1
  // Articles passed over because their record could not be read, and the first reason.
  // Callers tell the user with unreadable_articles_text (platform/messages.h).
  std::int64_t unreadable = 0;
  Status first_unreadable;
};

// Returns false to end the walk.
using WalkVisit = std::function<bool(std::int32_t position, const ArticleView& article)>;

WalkResult walk_articles(StoreSet& stores, const WalkFilter& filter, const WalkPlan& plan,
                         const WalkVisit& visit);

// The selection criteria as a filter: the article-number pattern on the key, then all five
// patterns on the record (selection.h).
class SelectionFilter final : public WalkFilter {
 public:
  explicit SelectionFilter(const ArticleRecord& criteria) : test_(criteria) {}
  bool key_matches(const char* key) const override { return test_.key_matches(key); }
  bool record_matches(const ArticleRecord& record) const override { return test_.matches(record); }

 private:
  SelectionTest test_;
};

}  // namespace dn
