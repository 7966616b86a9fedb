/*
 * Checks ArticleBrowser over a StoreSet opened in a new temporary directory. It covers what
 * show_current, show_at and step put into current(), and how stepping follows selection_criteria.
 * An empty store shows the zero record and no step moves. A selection limits stepping, and the
 * browser stops at its first and last match. Group names, text block and long text are looked up
 * for the shown article and cleared when the next one has none.
 */
#include "browse/article_browser.h"

#include <gtest/gtest.h>

#include "browse/selection.h"
#include "stores/article_store.h"
#include "support/store_fill.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::add_article;
using test::make_article;

struct Fixture {
  test::TempDir dir;
  StoreSet stores{posix_env(), dir.path()};
  // EXPECT_TRUE rather than ASSERT_TRUE: a failed open is reported, but the test body still runs.
  Fixture() { EXPECT_TRUE(stores.open_stores().ok()); }
};

TEST(ArticleBrowser, EmptyStoreShowsTheZeroRecordAndEveryStepDoesNothing) {
  Fixture f;
  ArticleBrowser browser(f.stores);
  browser.show_current();
  EXPECT_EQ(browser.current().record, ArticleRecord{});
  EXPECT_EQ(browser.current().long_text, "");
  EXPECT_EQ(browser.selection_criteria.number(), no_selection_pattern);
  EXPECT_TRUE(browser.store_empty());
  // In both directions step must return false and leave position 0 with the zero record, since
  // there is nothing to step to.
  for (StepDirection d : {StepDirection::next, StepDirection::previous}) {
    EXPECT_FALSE(browser.step(d));
    EXPECT_EQ(browser.current_position(), 0);
    EXPECT_EQ(browser.current().record, ArticleRecord{});
  }
}

TEST(ArticleBrowser, StepsThroughTheSelectionAndStaysAtItsEnds) {
  Fixture f;
  for (const char* number : {"A1", "A2", "B1", "B2", "C1"}) {
    ASSERT_TRUE(add_article(f.stores, make_article(number)));
  }
  ASSERT_TRUE(f.stores.articles().article_flush_index().ok());
  ArticleBrowser browser(f.stores);
  browser.show_current();
  EXPECT_EQ(browser.current().record.number(), "A1");

  // The selection is set after A1 is already shown, so from A1 the following steps land only on
  // numbers the pattern admits.
  browser.selection_criteria.set_text(article_field::number, "#A");  // B1, B2, C1
  struct Step {
    StepDirection direction;
    bool moved;
    const char* shown;
  };
  // The last step in each direction returns false and keeps the shown article, so the browser
  // neither wraps nor leaves the selection at its ends.
  const Step steps[] = {
      {StepDirection::next, true, "B1"},      {StepDirection::next, true, "B2"},
      {StepDirection::next, true, "C1"},      {StepDirection::next, false, "C1"},
      {StepDirection::previous, true, "B2"},  {StepDirection::previous, true, "B1"},
      {StepDirection::previous, false, "B1"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(browser.step(s.direction), s.moved) << s.shown;
    EXPECT_EQ(browser.current().record.number(), s.shown);
  }
  // Browsing leaves the article store in file mode, for the hand edits that may follow.
  EXPECT_FALSE(f.stores.articles().article_index_in_memory());
}

TEST(ArticleBrowser, ShowsTheLookedUpGroupNamesAndLongText) {
  Fixture f;
  ArticleRecord r = make_article("4711", "NYM-J 3x1,5", "Kabel");
  r.set_main_group("EL");
  std::memcpy(r.bytes.data() + article_field::product_group.offset, "KAB", 3);
  r.set_text(article_field::long_text_key, "77");
  r.set_i32(article_field::has_own_text, 1);
  ASSERT_TRUE(add_article(f.stores, r));
  ASSERT_TRUE(add_article(f.stores, make_article("4712")));  // no groups, no texts
  ASSERT_TRUE(test::add_group(f.stores, "EL", "Elektro"));
  // Built with an explicit length because the key holds a zero byte after "EL"; a plain C string
  // would end there.
  ASSERT_TRUE(test::add_group(f.stores, std::string("EL\0KAB", 6), "Kabel und Leitungen"));
  ASSERT_TRUE(test::add_text(f.stores, kTextBlockMarker, "77", "Baustein."));
  // The own text is stored under the article number. The shown long text only has to begin with
  // its segment, which rfind(..., 0) tests as a prefix check.
  ASSERT_TRUE(test::add_text(f.stores, kOwnTextMarker, "4711", "}Eigener Text~"));
  ASSERT_TRUE(f.stores.articles().article_flush_index().ok());

  ArticleBrowser browser(f.stores);
  browser.show_current();
  // The pane's read looks up groups and texts (level 2).
  EXPECT_EQ(browser.current().main_group_record.name(), "Elektro");
  EXPECT_EQ(browser.current().product_group_record.name(), "Kabel und Leitungen");
  EXPECT_EQ(browser.current().text_block, "Baustein.");
  EXPECT_EQ(browser.current().long_text.rfind("Eigener Text", 0), 0u)
      << browser.current().long_text;

  // The next article has neither: nothing of the previous one's lookups stays.
  EXPECT_TRUE(browser.step(StepDirection::next));
  EXPECT_FALSE(browser.current().main_group_found);
  EXPECT_EQ(browser.current().main_group_record.name(), "");
  EXPECT_EQ(browser.current().text_block, "");
  EXPECT_EQ(browser.current().long_text, "");

  // A position the store does not hold (after the last article was deleted) shows zeros.
  browser.show_at(5);
  EXPECT_EQ(browser.current().record, ArticleRecord{});
  // The position is kept exactly as given, even though nothing could be read there.
  EXPECT_EQ(browser.current_position(), 5);
}

}  // namespace
}  // namespace dn
