/*
 * Tests the selection dialog and apply_selection on an ArticleBrowser. The dialog functions
 * convert between a criteria record and control texts keyed by control id; 1104 and 1105 carry the
 * type and short text 1 patterns, as the matches show. apply_selection puts the criteria in force,
 * then either moves the browser to the first match in index order or warns that nothing was found.
 * It reports records it could not read through the host, and stepping afterwards visits matches
 * only.
 */
#include "browse/selection_command.h"

#include <gtest/gtest.h>

#include <tuple>

#include "browse/selection.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "support/damaged_store.h"
#include "support/recording_host.h"
#include "support/store_fill.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::make_article;

TEST(SelectionCommand, DialogTextsAndTheCriteriaOfItsEntries) {
  ArticleRecord none;
  none.set_text(article_field::number, no_selection_pattern);
  // With no selection, all five controls show empty text rather than the no-selection pattern.
  const std::vector<ControlText> shown = selection_dialog_controls(none);
  ASSERT_EQ(shown.size(), 5u);
  for (const ControlText& t : shown) EXPECT_EQ(t.text, "") << t.control;

  // Every field empty: no selection again; the next opening shows the field empty.
  const ArticleRecord from_empty = criteria_from_entries({{1128, ""}, {1104, ""}});
  EXPECT_EQ(from_empty.number(), no_selection_pattern);
  EXPECT_EQ(selection_dialog_controls(from_empty), shown);

  const ArticleRecord typed = criteria_from_entries(
      {{1128, "#4711"}, {1104, "nym"}, {1105, "kabel"}, {1106, "#grau"}, {1101, "gro\xDF"}});
  EXPECT_EQ(typed.number(), "#4711");
  EXPECT_EQ(typed.text(article_field::supplier), "gro\xDF");
  EXPECT_EQ(
      selection_dialog_controls(typed),
      (std::vector<ControlText>{
          {1128, "#4711"}, {1104, "nym"}, {1105, "kabel"}, {1106, "#grau"}, {1101, "gro\xDF"}}));
  // A number pattern that only contains the no-selection pattern is the user's own.
  ArticleRecord longer;
  longer.set_text(article_field::number, "#KORDALINX");
  EXPECT_EQ(selection_dialog_controls(longer)[0].text, "#KORDALINX");
}

TEST(SelectionCommand, ShowsTheFirstMatchOrSaysNotFoundAndKeepsTheArticle) {
  test::TempDir dir;
  StoreSet stores(posix_env(), dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  for (auto [n, type, text1] : {std::tuple{"1", "Kabel", "grau"},
                                {"2", "Kabel", "rot"},
                                {"3", "Dose", "grau"},
                                {"4", "Kabel", "blau"}}) {
    ASSERT_TRUE(test::add_article(stores, make_article(n, type, text1)));
  }
  ASSERT_TRUE(stores.articles().article_flush_index().ok());
  ArticleBrowser browser(stores);
  // Shows the article at position 2, number 3, before selecting.
  browser.show_at(2);
  test::RecordingHost host;

  // The criteria are in force and the pane is on the first match, in index order.
  const ArticleRecord kabel_not_grau = criteria_from_entries({{1104, "kabel"}, {1105, "#grau"}});
  // Type Kabel without grau in short text 1 fits 2 and 4. The browser goes to 2, the first in
  // index order, not the next match after position 2.
  ASSERT_TRUE(apply_selection(browser, kabel_not_grau, host));
  EXPECT_EQ(browser.current().record.number(), "2");
  EXPECT_EQ(browser.selection_criteria, kabel_not_grau);
  EXPECT_FALSE(stores.articles().article_index_in_memory());
  EXPECT_TRUE(browser.step(StepDirection::next));
  EXPECT_EQ(browser.current().record.number(), "4");
  EXPECT_FALSE(browser.step(StepDirection::next));
  EXPECT_TRUE(host.messages.empty());

  // Nothing matches: the message, the article and position stay, the criteria are in force.
  const ArticleRecord nothing = criteria_from_entries({{1101, "xyz"}});
  // The selection fails with one warning, yet its criteria replace the old ones, so stepping back
  // from 4 finds nothing either.
  EXPECT_FALSE(apply_selection(browser, nothing, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].caption, "DATANORM Tessaro");
  EXPECT_EQ(host.messages[0].text, "Nicht gefunden!");
  EXPECT_EQ(host.messages[0].icon, Icon::warning);
  EXPECT_EQ(browser.current_position(), 3);
  EXPECT_EQ(browser.current().record.number(), "4");
  EXPECT_EQ(browser.selection_criteria, nothing);
  EXPECT_FALSE(browser.step(StepDirection::previous));
}

TEST(SelectionCommand, TellsOnceOfArticlesItCouldNotRead) {
  test::TempDir dir;
  test::write_article_store(
      dir, {{"1", "Dose"}, {"2", "Kabel", test::ArticleBytes::past_end}, {"3", "Kabel"}});
  StoreSet stores(posix_env(), dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  ArticleBrowser browser(stores);
  browser.show_current();
  test::RecordingHost host;
  // Record 2 cannot be read. The search reaches 3 and gives one message for the skipped record.
  ASSERT_TRUE(apply_selection(browser, criteria_from_entries({{1104, "kabel"}}), host));
  EXPECT_EQ(browser.current().record.number(), "3");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, unreadable_articles_text(1));

  host.messages.clear();
  EXPECT_FALSE(apply_selection(browser, criteria_from_entries({{1104, "rohr"}}), host));
  // With no match, the not-found warning comes first, then the unreadable message.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].text, "Nicht gefunden!");
  EXPECT_EQ(host.messages[1].text, unreadable_articles_text(1));
  EXPECT_EQ(browser.current().record.number(), "3");
}

}  // namespace
}  // namespace dn
