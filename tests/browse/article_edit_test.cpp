/*
 * Checks the article edit path end to end. edit_dialog_controls turns an ArticleView into dialog
 * texts, and check_edit_entries refuses prices the record cannot hold. edited_record writes the
 * entries back into a copy of a base record. store_edited_article, store_new_article and
 * delete_current_article then change the stores through an ArticleBrowser and report through a
 * RecordingHost. The tests check the pane position afterwards, the index as a fresh StoreSet reads
 * it from disk, and that failed writes leave both as they were.
 */
#include "browse/article_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "support/fault_env.h"
#include "support/recording_host.h"
#include "support/store_fill.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::make_article;
using test::RecordingHost;

struct Fixture {
  test::TempDir dir;
  StoreSet stores{posix_env(), dir.path()};
  RecordingHost host;
  Fixture() { EXPECT_TRUE(stores.open_stores().ok()); }

  void add(std::initializer_list<const char*> numbers) {
    // Each number doubles as the article's type, so after a renumbering a test can tell whose data
    // the record carries.
    for (const char* n : numbers) EXPECT_TRUE(test::add_article(stores, make_article(n, n)));
    EXPECT_TRUE(stores.articles().article_flush_index().ok());
  }
  // The article numbers in index order, as ARTIKEL.IDX holds them after a fresh start.
  std::vector<std::string> numbers_on_disk() {
    // A second StoreSet on the same directory sees only what reached the files, independently of
    // the StoreSet the test works through.
    StoreSet fresh(posix_env(), dir.path());
    EXPECT_TRUE(fresh.open_stores().ok());
    std::vector<std::string> out;
    const KeyedStore& index = fresh.articles().keyed();
    for (std::int32_t i = 0; i <= index.last(); ++i) {
      // field_text cuts each index entry down to the kArticleKeySize bytes of its key.
      out.emplace_back(field_text(index.entry(i), kArticleKeySize));
    }
    return out;
  }
};

std::map<int, std::string> as_map(const std::vector<ControlText>& texts) {
  std::map<int, std::string> m;
  // Unlike the controls test, a repeated control simply keeps its last text here.
  for (const ControlText& t : texts) m[t.control] = t.text;
  return m;
}

// An article with every field set, copper surcharge included.
ArticleRecord full_article() {
  ArticleRecord r = make_article("4711", "NYM-J 3x1,5", "Mantelleitung", "grau");
  r.set_main_group("EL");
  std::memcpy(r.bytes.data() + article_field::product_group.offset, "KAB", 3);
  r.set_text(article_field::long_text_key, "77");
  // A nonzero flags byte the dialog does not show, so a round trip can prove such fields are kept.
  r.bytes[article_field::flags] = 0x12;
  r.set_i32(article_field::has_own_text, 1);
  r.set_text(article_field::unit, "m");
  r.set_text(article_field::supplier, "Gro\xDFhandel");
  r.set_text(article_field::catalogue_page, "0012");
  r.set_text(article_field::discount_group, "R1");
  r.set_text(article_field::discount_text, "Kabelrabatt");
  r.set_i16(article_field::price_unit, 100);
  r.set_i32(article_field::gross_price, 12345);
  r.set_i32(article_field::net_price, 0);
  // Copper kind '1' with base 150 and weight 2.5; the dialog must show the stored price without
  // the surcharge this gives in the pane.
  r.bytes[article_field::copper_kind] = '1';
  r.set_i16(article_field::copper_base, 150);
  r.set_copper_weight(2.5f);
  r.set_text(article_field::ean, "2000000000008");
  return r;
}

TEST(ArticleEdit, DialogShowsStoredPricesAndTheDiscountGroup) {
  ArticleView a;
  a.record = full_article();
  a.main_group_record.set_name("Elektro");
  a.main_group_found = true;
  a.product_group_record.set_name("Leitungen");
  a.product_group_found = true;
  a.long_text = "Langtext";
  const std::map<int, std::string> expected = {
      {1128, "4711"},
      {1104, "NYM-J 3x1,5"},
      {1105, "Mantelleitung"},
      {1106, "grau"},
      {1101, "Gro\xDFhandel"},
      {1113, "0012"},
      {1103, "R1"},  // the group, not its text
      {1108, "2000000000008"},
      {1100, "Elektro"},
      {1112, "123.45"},  // no copper surcharge (the pane shows 123.49 at a copper price of 300)
      {1114, "-"},
      {1120, "100"},
      {2150, "m"},
  };
  // Compared as whole maps: the dialog fills fewer controls than the pane, and an extra control
  // would fail.
  EXPECT_EQ(as_map(edit_dialog_controls(a)), expected);

  // A new article: empty texts, "-" for both prices, 0 for the price unit.
  const auto empty = as_map(edit_dialog_controls(ArticleView{}));
  EXPECT_EQ(empty.at(1128), "");
  EXPECT_EQ(empty.at(1112), "-");
  EXPECT_EQ(empty.at(1114), "-");
  EXPECT_EQ(empty.at(1120), "0");

  std::map<int, int> limits;
  for (const ControlLimit& l : edit_control_limits()) limits[l.control] = l.max_chars;
  // Two entries get 11 characters, the length of 21474836.47, the largest price the 32-bit
  // hundredths field holds.
  EXPECT_EQ(limits, (std::map<int, int>{{1128, 15},
                                        {1104, 40},
                                        {1105, 40},
                                        {1106, 40},
                                        {1101, 20},
                                        {1113, 8},
                                        {1103, 4},
                                        {1112, 11},
                                        {1114, 11},
                                        {1120, 5},
                                        {2150, 4}}));

  PriceSettings s;
  // With default settings the caption is the DM one.
  EXPECT_EQ(edit_price_caption(s), "DM je");
  for (auto [c, caption] :
       {std::pair{currency::dm, "DM je"}, {currency::ats, "ATS je"}, {currency::eur, "EUR je"}}) {
    s.data_currency = c;
    s.show_in_euro = 1;  // the dialog shows stored prices, never converted ones
    EXPECT_EQ(edit_price_caption(s), caption);
  }
}

TEST(ArticleEdit, UnchangedEntriesGiveTheSameRecordAndHiddenFieldsStay) {
  ArticleView a;
  a.record = full_article();
  // Feeding the dialog's own texts back yields an equal record, so formatting and decoding lose
  // nothing for these values.
  EXPECT_EQ(edited_record(edit_dialog_controls(a), a.record), a.record);

  // Changed entries change their fields only; what the dialog does not show stays.
  std::vector<ControlText> entries = edit_dialog_controls(a);
  for (ControlText& t : entries) {
    if (t.control == control::type) t.text = "NYM-J 5x2,5";
    // A comma is taken as the decimal separator, and the third decimal rounds: "12,345" becomes
    // 1235 hundredths.
    if (t.control == control::gross_price) t.text = "12,345";
    // A negative price unit is not kept; it becomes 1.
    if (t.control == control::price_unit) t.text = "-5";
  }
  ArticleRecord expected = a.record;
  expected.set_text(article_field::type, "NYM-J 5x2,5");
  expected.set_i32(article_field::gross_price, 1235);
  expected.set_i16(article_field::price_unit, 1);
  EXPECT_EQ(edited_record(entries, a.record), expected);

  // A new article keeps nothing: the hidden fields are zero.
  const ArticleRecord fresh = edited_record({{1128, "9"}}, ArticleRecord{});
  EXPECT_EQ(fresh.text(article_field::ean), "");
  EXPECT_EQ(fresh.copper_kind(), 0);
  EXPECT_EQ(fresh.has_own_text(), 0);
}

TEST(ArticleEdit, PricesBeyondTheStoredRangeAreRefused) {
  int refused = 0;
  std::string message;
  // 21474836,47 is the largest storable price and "-" decodes to 0. The 11-digit entry of control
  // 1128 is not checked as a price, so all three pass and refused stays 0.
  EXPECT_TRUE(check_edit_entries({{1112, "21474836,47"}, {1114, "-"}, {1128, "99999999999"}},
                                 &refused, &message));
  EXPECT_EQ(refused, 0);
  // The entry that exceeds the range is refused. Its control id is reported, and the message
  // quotes the entry as typed.
  EXPECT_FALSE(check_edit_entries({{1112, "12,50"}, {1114, "99999999,99"}}, &refused, &message));
  EXPECT_EQ(refused, 1114);
  EXPECT_EQ(message,
            "Der Preis \u201e99999999,99\u201c l\u00e4sst sich nicht speichern: erlaubt sind "
            "Betr\u00e4ge bis 21474836.47.");
}

TEST(ArticleEdit, ChangedNumberMovesTheArticleAndThePaneFollows) {
  Fixture f;
  f.add({"A1", "B1", "C1", "D1"});
  ArticleBrowser browser(f.stores);
  browser.show_at(1);  // B1
  ASSERT_TRUE(prepare_edit(browser));
  ArticleRecord edited = browser.current().record;
  // Renumbering B1 to CC places it after C1 in the case-insensitive order, so the pane moves from
  // position 1 to 2.
  edited.set_text(article_field::number, "CC");
  ASSERT_TRUE(store_edited_article(browser, edited, f.host));
  EXPECT_EQ(browser.current_position(), 2);
  EXPECT_EQ(browser.current().record.number(), "CC");
  EXPECT_EQ(browser.current().record.text(article_field::type), "B1");
  // Written at once: a fresh start reads the new order, and the store test finds nothing.
  EXPECT_EQ(f.numbers_on_disk(), (std::vector<std::string>{"A1", "C1", "CC", "D1"}));
  RecordingHost tester;
  // test_stores must find no problem in the stores after the move.
  EXPECT_EQ(test_stores(f.stores, tester).problems, 0);
  // Stepping goes on from the new place.
  EXPECT_TRUE(browser.step(StepDirection::next));
  EXPECT_EQ(browser.current().record.number(), "D1");

  // The same number in other letters: the record is rewritten in place, its entry stays.
  browser.show_at(0);
  edited = browser.current().record;
  // "a1" and "A1" are equal keys in the case-insensitive order, so no entry moves. The index on
  // disk keeps "A1" while the record shows "a1".
  edited.set_text(article_field::number, "a1");
  ASSERT_TRUE(store_edited_article(browser, edited, f.host));
  EXPECT_EQ(browser.current_position(), 0);
  EXPECT_EQ(browser.current().record.number(), "a1");
  EXPECT_EQ(f.numbers_on_disk(), (std::vector<std::string>{"A1", "C1", "CC", "D1"}));
  EXPECT_TRUE(f.host.messages.empty());
}

TEST(ArticleEdit, NewArticleGoesToItsSortedPlace) {
  Fixture f;
  ArticleBrowser browser(f.stores);
  // An empty store gives prepare_edit nothing to edit, yet a new article can still be stored and
  // becomes position 0.
  EXPECT_FALSE(prepare_edit(browser));  // nothing to edit in an empty store
  ASSERT_TRUE(store_new_article(browser, make_article("M", "erster"), f.host));
  EXPECT_EQ(browser.current_position(), 0);
  f.add({"A", "Z"});
  // After A and Z are added, N sorts between M and Z, at position 2.
  ASSERT_TRUE(store_new_article(browser, make_article("N", "neu"), f.host));
  EXPECT_EQ(browser.current_position(), 2);
  EXPECT_EQ(browser.current().record.text(article_field::type), "neu");
  EXPECT_EQ(f.numbers_on_disk(), (std::vector<std::string>{"A", "M", "N", "Z"}));
}

TEST(ArticleEdit, DeleteAsksAndShowsTheFollowingOrTheNewLastArticle) {
  Fixture f;
  f.add({"A", "B", "C"});
  // Data-file length before any delete. It stays the same afterwards, because a delete removes
  // only the index entry.
  const std::int64_t data_length = f.dir.read("ARTIKEL.DAT").size();
  ArticleBrowser browser(f.stores);
  browser.show_current();

  // No: nothing happens. The question has No as its default.
  f.host.answers = {false};
  EXPECT_FALSE(delete_current_article(browser, f.host));
  ASSERT_EQ(f.host.questions.size(), 1u);
  EXPECT_EQ(f.host.questions[0].text, "Artikel wirklich l\u00f6schen?");
  EXPECT_EQ(f.host.questions[0].caption, "DATANORM Tessaro");
  EXPECT_EQ(f.host.questions[0].icon, Icon::question);
  EXPECT_TRUE(f.host.last_default_no);
  EXPECT_EQ(f.numbers_on_disk(), (std::vector<std::string>{"A", "B", "C"}));

  // The first: the second one follows into its place.
  EXPECT_TRUE(delete_current_article(browser, f.host));
  EXPECT_EQ(browser.current_position(), 0);
  EXPECT_EQ(browser.current().record.number(), "B");
  EXPECT_EQ(f.numbers_on_disk(), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(static_cast<std::int64_t>(f.dir.read("ARTIKEL.DAT").size()), data_length);

  // The last: the new last one is shown.
  browser.show_at(1);
  EXPECT_TRUE(delete_current_article(browser, f.host));
  EXPECT_EQ(browser.current_position(), 0);
  EXPECT_EQ(browser.current().record.number(), "B");

  // The only one: an empty store shows the zero record; a further delete asks nothing.
  EXPECT_TRUE(delete_current_article(browser, f.host));
  EXPECT_EQ(browser.current().record, ArticleRecord{});
  EXPECT_TRUE(f.numbers_on_disk().empty());
  const std::size_t asked = f.host.questions.size();
  // With the store empty no question is asked and the call returns false.
  EXPECT_FALSE(delete_current_article(browser, f.host));
  EXPECT_EQ(f.host.questions.size(), asked);
  EXPECT_TRUE(f.host.messages.empty());
}

TEST(ArticleEdit, FailedWritesAreReportedAndTheStoreKeepsItsState) {
  test::TempDir dir;
  test::FaultEnv env(posix_env());
  StoreSet stores(env, dir.path());
  ASSERT_TRUE(stores.open_stores().ok());
  for (const char* n : {"A", "B"}) ASSERT_TRUE(test::add_article(stores, make_article(n)));
  ASSERT_TRUE(stores.articles().article_flush_index().ok());
  ArticleBrowser browser(stores);
  browser.show_at(1);
  RecordingHost host;
  // Armed with a no_space fault, the environment makes the following writes fail. Each call must
  // return false, add one error message and leave the pane on B.
  env.arm(0, test::FaultEnv::Fault::no_space, true);

  EXPECT_FALSE(store_new_article(browser, make_article("C"), host));
  ArticleRecord renamed = browser.current().record;
  // "0" sorts before "A", so this edit would move B's entry.
  renamed.set_text(article_field::number, "0");
  EXPECT_FALSE(store_edited_article(browser, renamed, host));
  EXPECT_FALSE(delete_current_article(browser, host));
  ASSERT_EQ(host.messages.size(), 3u);
  for (const RecordingHost::Message& m : host.messages) {
    EXPECT_TRUE(m.text.starts_with("Der Artikel konnte nicht gespeichert werden. ") ||
                m.text.starts_with("Der Artikel konnte nicht gel\u00f6scht werden. "))
        << m.text;
    EXPECT_EQ(m.icon, Icon::error);
  }
  EXPECT_EQ(browser.current_position(), 1);
  EXPECT_EQ(browser.current().record.number(), "B");

  env.disarm();
  // After disarm, a fresh StoreSet on the plain environment still finds just A and B, so none of
  // the failed changes reached the files.
  StoreSet fresh(posix_env(), dir.path());
  ASSERT_TRUE(fresh.open_stores().ok());
  EXPECT_EQ(fresh.articles().article_last(), 1);
  ArticleRecord r;
  ASSERT_TRUE(fresh.articles().article_read(&r, 1));
  EXPECT_EQ(r.number(), "B");
}

}  // namespace
}  // namespace dn
