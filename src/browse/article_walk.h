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
//   5. the lookups of the plan's level (ArticleStore::look_up), for the passing articles
//      only; an article whose group or text cannot be read (an I/O error, a damaged text)
//      is counted as unreadable like one whose record cannot, and not visited;
//   6. the visit, which returns false to end the walk at that position.
//
// The walk runs inside a ScanScope: every store works on its in-memory index copy, and the
// stores' modes are as before when it returns. When the scope cannot bring an index up to
// date, the walk visits nothing: every position of its range counts as unreadable, the
// scope's failure first. Records are read through the article store's read window, so an
// ascending walk costs a few large reads, not one per record.
//
// Threads: one thread; the stores are only read. The view passed to the visit is the walk's
// own, valid during the call; copy it to keep it.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>

#include "browse/selection.h"
#include "platform/host.h"
#include "platform/status.h"
#include "stores/article_store.h"
#include "stores/article_view.h"
#include "stores/records.h"
#include "stores/store_set.h"

namespace dn {

enum class StepDirection { next, previous };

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

// What a walk asks of each article, the cheaper question first: a type with
//   bool key_matches(const char* key) const;  // the 16 key bytes of the index entry
//   bool record_matches(const ArticleRecord& record) const;  // the bare record
// The walk is a template on it, so that the tests are made inline at every position.
template <class F>
concept WalkFilter = requires(const F& f, const char* key, const ArticleRecord& record) {
  { f.key_matches(key) } -> std::convertible_to<bool>;
  { f.record_matches(record) } -> std::convertible_to<bool>;
};

// Every article passes.
struct EveryArticle {
  bool key_matches(const char*) const { return true; }
  bool record_matches(const ArticleRecord&) const { return true; }
};

// The selection criteria: the article-number pattern on the key, then all five patterns on
// the record (selection.h).
class SelectionFilter {
 public:
  explicit SelectionFilter(const ArticleRecord& criteria) : test_(criteria) {}
  bool key_matches(const char* key) const { return test_.key_matches(key); }
  bool record_matches(const ArticleRecord& record) const { return test_.matches(record); }

 private:
  SelectionTest test_;
};

// Returns false to end the walk.
using WalkVisit = std::function<bool(std::int32_t position, const ArticleView& article)>;

// The pieces of the walk that need no filter (article_walk.cpp).
namespace walk_detail {
// The positions of a walk: `count` of them from `first`, `step` apart.
struct Range {
  std::int32_t first = 0;
  std::int32_t step = 1;
  std::int64_t count = 0;
};
Range range(const WalkPlan& plan, std::int32_t last);
// Reads the record at `position` into *record; false, counted in *result, when it cannot
// be read.
bool read_record(KeyedStore& index, std::int32_t position, ArticleRecord* record,
                 WalkResult* result);
// Counts `count` articles that could not be read, for the reason `why`.
void count_unreadable(WalkResult* result, const Status& why, std::int64_t count = 1);
}  // namespace walk_detail

// The walk described at the top of this file.
template <WalkFilter Filter>
WalkResult walk_articles(StoreSet& stores, const Filter& filter, const WalkPlan& plan,
                         const WalkVisit& visit) {
  WalkResult result;
  ScanScope scope(stores);
  ArticleStore& articles = stores.articles();
  KeyedStore& index = articles.keyed();
  const walk_detail::Range range = walk_detail::range(plan, index.last());
  if (!scope.status().ok()) {
    walk_detail::count_unreadable(&result, scope.status(), range.count);
    return result;
  }
  ArticleView view;
  std::int32_t i = range.first;
  for (std::int64_t done = 0; done < range.count; ++done, i += range.step) {
    if (plan.progress != nullptr && plan.progress->progress_poll(walk_percent(done, range.count))) {
      result.cancelled = true;
      break;
    }
    if (!filter.key_matches(index.entry(i))) continue;
    if (!walk_detail::read_record(index, i, &view.record, &result)) continue;
    if (!filter.record_matches(view.record)) continue;
    if (Status looked = articles.look_up(&view, plan.level); !looked.ok()) {
      walk_detail::count_unreadable(&result, looked);
      continue;
    }
    if (!visit(i, view)) {
      result.stopped_at = i;
      break;
    }
  }
  return result;
}

}  // namespace dn
