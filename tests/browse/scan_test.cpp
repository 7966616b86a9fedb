// Walks over the article store: the walk itself, stepping through the selection, the search
// and the export.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <filesystem>

#include "browse/article_walk.h"
#include "browse/export.h"
#include "browse/export_text.h"
#include "browse/search.h"
#include "browse/selection.h"
#include "browse/step.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/group_store.h"
#include "stores/text_store.h"
#include "support/damaged_store.h"
#include "support/recording_host.h"
#include "support/same_bytes.h"
#include "support/store_fill.h"
#include "support/temp_dir.h"

namespace dn {
namespace {

using test::RecordingHost;
using test::TempDir;

// Each test gets a fresh temporary directory, opened stores and a RecordingHost that records
// progress calls and messages. A failed open is only a non-fatal expectation, so the test goes on
// and fails where the stores are used.
struct Fixture {
  TempDir dir;
  StoreSet stores{posix_env(), dir.path()};
  RecordingHost host;
  Fixture() { EXPECT_TRUE(stores.open_stores().ok()); }

  // Builds an article with the given number, type, short text 1 and supplier, adds it through the
  // test helper and returns the record it built. A failed add is only a non-fatal expectation.
  ArticleRecord add(const std::string& number, const std::string& type = "",
                    const std::string& text1 = "", const std::string& supplier = "") {
    ArticleRecord r = test::make_article(number, type, text1);
    r.set_text(article_field::supplier, supplier);
    EXPECT_TRUE(test::add_article(stores, r));
    return r;
  }
  void add_group(const std::string& key, const std::string& name) {
    ASSERT_TRUE(test::add_group(stores, key, name));
  }
  void add_text(char marker, const std::string& number, const std::string& body) {
    ASSERT_TRUE(test::add_text(stores, marker, number, body));
  }
  // Reduces each hit to its article number: an entry such as "40, Kabel D" keeps what stands
  // before the first comma. An entry without a comma stays whole, because find gives npos.
  std::vector<std::string> search(const std::string& term, SearchOptions options = {}) {
    std::vector<std::string> numbers;
    for (const SearchHit& h : search_articles(stores, term, options, host).hits)
      numbers.push_back(h.entry.substr(0, h.entry.find(',')));
    return numbers;
  }
};

// Only the number and short text 1 patterns are set; an empty number pattern lets every number
// pass, as the Step test shows.
ArticleRecord criteria(const std::string& number, const std::string& text1 = "") {
  ArticleRecord c;
  c.set_text(article_field::number, number);
  c.set_text(article_field::short_text1, text1);
  return c;
}

// Five articles 10 ... 50 of types "Typ 10" ... in main group KAB ("Leitungen").
struct WalkFixture : Fixture {
  // Writes straight through article_write, so the five articles take positions 0 to 4 in the order
  // written.
  WalkFixture() {
    add_group("KAB", "Leitungen");
    for (const char* number : {"10", "20", "30", "40", "50"}) {
      ArticleRecord r;
      r.set_text(article_field::number, number);
      r.set_text(article_field::type, std::string("Typ ") + number);
      r.set_main_group("KAB");
      std::int32_t pos = 0;
      EXPECT_TRUE(stores.articles().article_write(r, &pos, true).ok());
    }
  }
  // The articles visited as number/main-group name@position.
  template <WalkFilter Filter>
  std::vector<std::string> visited(const Filter& filter, const WalkPlan& plan,
                                   std::int32_t stop_at = -1, WalkResult* result = nullptr) {
    std::vector<std::string> out;
    // The visit records number, main group name and position, and returns false only at stop_at.
    // With the default -1 no position matches, so the walk runs to its end.
    WalkResult r =
        walk_articles(stores, filter, plan, [&](std::int32_t pos, const ArticleView& view) {
          out.push_back(std::string(view.record.number()) + "/" +
                        std::string(view.main_group_record.name()) + "@" + std::to_string(pos));
          return pos != stop_at;
        });
    if (result != nullptr) *result = r;
    return out;
  }
};

// The filter's questions: the key first, then the record.
struct NotTwentyNorTyp40 {
  // Rejects number 20 on the index key alone, so its record is never consulted.
  bool key_matches(const char* key) const { return std::strcmp(key, "20") != 0; }
  bool record_matches(const ArticleRecord& r) const {
    return r.text(article_field::type) != "Typ 40";
  }
};

TEST(ArticleWalk, VisitsEitherWayFromAClampedStartAndStopsWhereTheVisitSays) {
  WalkFixture f;
  const EveryArticle all;
  WalkPlan plan;
  // A start below zero is clamped to position 0, so all five are visited. At the default level the
  // main group name stays empty.
  plan.first = -3;
  EXPECT_EQ(f.visited(all, plan),
            (std::vector<std::string>{"10/@0", "20/@1", "30/@2", "40/@3", "50/@4"}));
  plan.level = 1;
  // Backwards from 99 the walk starts at the last position, 4. It visits 50, skips 40 because
  // record_matches fails, then visits 30 at position 2, whose visit returns false. The walk ends
  // with stopped_at 2 before reaching 20. Level 1 adds the group name.
  plan.first = 99;
  plan.direction = StepDirection::previous;
  WalkResult r;
  EXPECT_EQ(f.visited(NotTwentyNorTyp40(), plan, 2, &r),
            (std::vector<std::string>{"50/Leitungen@4", "30/Leitungen@2"}));
  EXPECT_EQ(r.stopped_at, 2);
  EXPECT_FALSE(r.cancelled);
  // Forward from 5, one behind the last position, nothing is visited and stopped_at keeps -1.
  plan.first = 5;
  plan.direction = StepDirection::next;
  EXPECT_EQ(f.visited(all, plan, -1, &r), std::vector<std::string>{});
  EXPECT_EQ(r.stopped_at, -1);
}

TEST(ArticleWalk, PollsAtEveryPositionAndEndsOnEsc) {
  WalkFixture f;
  WalkPlan plan;
  plan.progress = &f.host;
  WalkResult r;
  EXPECT_EQ(f.visited(NotTwentyNorTyp40(), plan, -1, &r).size(), 3u);
  // Progress is reported at every position, including 20 and 40, which the filter rejects. The
  // values match (p + 1) * 100 / 5, giving 20 for position 0 and 100 for position 4.
  EXPECT_EQ(f.host.progress, (std::vector<int>{20, 40, 60, 80, 100}));
  f.host.escape_at_call = 7;  // the third position of the next walk
  // The first walk made five calls, so the escape comes before position 2 is visited: only 10 and
  // 20 are seen.
  EXPECT_EQ(f.visited(EveryArticle(), plan, -1, &r), (std::vector<std::string>{"10/@0", "20/@1"}));
  EXPECT_TRUE(r.cancelled);
  // Cancelling leaves stopped_at at -1; only a visit returning false sets it.
  EXPECT_EQ(r.stopped_at, -1);
}

// Kabel 10, 20 (offset past the end of ARTIKEL.DAT), 30 (short read) and 40, written byte by
// byte before the stores are opened.
struct DamagedFixture {
  TempDir dir;
  RecordingHost host;
  StoreSet stores{posix_env(), dir.path()};  // opened once the files are written
  // The damaged files must exist before open_stores runs, which is why the stores are opened only
  // here.
  DamagedFixture() {
    test::write_article_store(dir, {{"10", "Kabel A"},
                                    {"20", "Kabel B", test::ArticleBytes::past_end},
                                    {"30", "Kabel C", test::ArticleBytes::short_read},
                                    {"40", "Kabel D"}});
    EXPECT_TRUE(stores.open_stores().ok());
  }
};

TEST(ArticleWalk, CountsTheRecordsItCannotReadAndGoesOn) {
  DamagedFixture f;
  std::vector<std::int32_t> visited;
  auto visit = [&](std::int32_t pos, const ArticleView&) {
    visited.push_back(pos);
    return true;
  };
  WalkResult r = walk_articles(f.stores, EveryArticle(), WalkPlan(), visit);
  // Positions 1 and 2 cannot be read. They are skipped without a visit, and the walk goes on to
  // position 3.
  EXPECT_EQ(visited, (std::vector<std::int32_t>{0, 3}));
  EXPECT_EQ(r.unreadable, 2);
  EXPECT_EQ(r.first_unreadable.kind(), ErrorKind::damaged);
  // A record excluded by its number on the index key is never read, so never missed.
  ArticleRecord not_twenty;
  // "#2" rejects numbers containing 2, so 20 is dropped on its key and only the short read at 30
  // is counted.
  not_twenty.set_text(article_field::number, "#2");
  r = walk_articles(f.stores, SelectionFilter(not_twenty), WalkPlan(), visit);
  EXPECT_EQ(r.unreadable, 1);
}

TEST(ArticleWalk, SteppingSearchAndExportReportWhatTheyPassOver) {
  DamagedFixture f;
  const ArticleRecord all = criteria(std::string(no_selection_pattern));
  std::int32_t pos = 0;
  // Starts at -1 so the test shows that step_to_match overwrites the count.
  std::int64_t unreadable = -1;
  // Forward from position 0, the two damaged records are passed over and counted on the way to 40
  // at position 3. Backwards from 3, they are passed again. A step from 0 that finds nothing
  // reports 0, so the count covers only the current call.
  ASSERT_TRUE(step_to_match(f.stores, all, &pos, StepDirection::next, &unreadable));
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(unreadable, 2);
  ASSERT_TRUE(step_to_match(f.stores, all, &pos, StepDirection::previous, &unreadable));
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(unreadable, 2);
  EXPECT_FALSE(step_to_match(f.stores, all, &pos, StepDirection::previous, &unreadable));
  EXPECT_EQ(unreadable, 0);

  // Options {true, false, false} search all fields. The plain search and the listing report the
  // same two skipped records.
  SearchResult found = search_articles(f.stores, "kabel", {true, false, false}, f.host);
  ASSERT_EQ(found.hits.size(), 2u);
  EXPECT_EQ(found.hits[1].entry, "40, Kabel D");
  EXPECT_EQ(found.unreadable, 2);
  const std::optional<SearchListing> listed =
      list_search(f.stores, "kabel", {true, false, false}, f.host);
  ASSERT_TRUE(listed.has_value());
  EXPECT_EQ(listed->unreadable, 2);

  // Each exported line ends in CR LF, so every article line after the header follows a CR LF.
  ExportResult exported =
      export_selection(f.stores, all, PriceSettings{}, f.dir.file("e.txt"), f.host);
  EXPECT_TRUE(exported.failure.ok());
  EXPECT_EQ(exported.articles, 2);
  EXPECT_EQ(exported.unreadable, 2);
  const std::string file = f.dir.read("e.txt");
  EXPECT_NE(file.find("\r\n10\tKabel A\t"), std::string::npos);
  EXPECT_NE(file.find("\r\n40\tKabel D\t"), std::string::npos);
  // The skipped records are only counted in the results; no message reaches the host.
  EXPECT_TRUE(f.host.messages.empty());
}

// An index that cannot be brought up to date as a walk begins (TEXT.IDX gone from under the
// running program): the walk trusts no copy, visits nothing and counts every article it
// would have looked at, with the reason first.
TEST(ArticleWalk, AnIndexThatCannotBeBroughtUpToDateStopsTheWalk) {
  Fixture f;
  f.add("10", "Kabel A");
  f.add("20", "Kabel B");
  f.add_text(kTextBlockMarker, "1", "Block");
  // Removes the text index while the stores are open, so bringing the indexes up to date fails as
  // the walk begins.
  std::filesystem::remove(f.dir.file("TEXT.IDX"));
  const ArticleRecord all = criteria(std::string(no_selection_pattern));
  int visits = 0;
  const WalkResult walk =
      walk_articles(f.stores, EveryArticle(), WalkPlan(), [&](std::int32_t, const ArticleView&) {
        ++visits;
        return true;
      });
  EXPECT_EQ(visits, 0);
  // Both articles are counted as unreadable even though none was read, and first_unreadable
  // carries the missing-file reason.
  EXPECT_EQ(walk.unreadable, 2);
  EXPECT_EQ(describe_failure(walk.first_unreadable),
            f.dir.file("TEXT.IDX") + " ist nicht vorhanden.");
  std::int32_t pos = -1;
  std::int64_t unreadable = 0;
  // Stepping and exporting meet the same failure and report the same count of two.
  EXPECT_FALSE(step_to_match(f.stores, all, &pos, StepDirection::next, &unreadable));
  EXPECT_EQ(unreadable, 2);
  const ExportResult exported =
      export_selection(f.stores, all, PriceSettings{}, f.dir.file("e.txt"), f.host);
  EXPECT_EQ(exported.articles, 0);
  EXPECT_EQ(exported.unreadable, 2);
  // The stores are in the modes they had.
  EXPECT_FALSE(f.stores.texts().in_memory());
  EXPECT_TRUE(f.stores.articles().article_index_in_memory());
}

TEST(Step, WalksMatchesOnlyAndStopsAtBothEnds) {
  Fixture f;
  f.add("10", "", "Kabel NYM");
  f.add("20", "", "Dose");
  f.add("30", "", "KABEL grau");
  f.add("40", "",
        "K\xDC"
        "HL");  // KÜHL
  // Matches on short text 1 with case folded, so the matches are 10 at position 0 and 30 at
  // position 2.
  const ArticleRecord kabel = criteria("", "kabel");
  std::int32_t pos = -1;
  ASSERT_TRUE(step_to_match(f.stores, kabel, &pos, StepDirection::next));
  EXPECT_EQ(pos, 0);
  ASSERT_TRUE(step_to_match(f.stores, kabel, &pos, StepDirection::next));
  EXPECT_EQ(pos, 2);
  // At the last match, next returns false and leaves pos on 2.
  EXPECT_FALSE(step_to_match(f.stores, kabel, &pos, StepDirection::next));
  EXPECT_EQ(pos, 2);
  ASSERT_TRUE(step_to_match(f.stores, kabel, &pos, StepDirection::previous));
  EXPECT_EQ(pos, 0);
  EXPECT_FALSE(step_to_match(f.stores, kabel, &pos, StepDirection::previous));

  // Only a-z are folded: the pattern kühl does not find KÜHL.
  pos = -1;
  EXPECT_FALSE(step_to_match(f.stores, criteria("", "k\xFChl"), &pos, StepDirection::next));
  // "#" alone matches nothing; the no-selection pattern matches everything.
  EXPECT_FALSE(step_to_match(f.stores, criteria("#"), &pos, StepDirection::next));
  pos = -1;
  ASSERT_TRUE(step_to_match(f.stores, criteria(std::string(no_selection_pattern)), &pos,
                            StepDirection::next));
  EXPECT_EQ(pos, 0);
  // Behind the last article (after deletions): next finds nothing, previous starts at the end.
  pos = 9;
  EXPECT_FALSE(step_to_match(f.stores, criteria("#x"), &pos, StepDirection::next));
  ASSERT_TRUE(step_to_match(f.stores, criteria("#x"), &pos, StepDirection::previous));
  EXPECT_EQ(pos, 3);
}

// Without options, the term is split at spaces and commas, and every token must occur in the
// number, case folded. "1234 56" finds 561234 and AB1234C56 but not 1234, which lacks 56, nor
// 12-56-34, which lacks 1234. A term made only of separators matches all five.
TEST(Search, TokensOnTheNumberWithoutOptions) {
  Fixture f;
  for (const char* n : {"561234", "1234", "12-56-34", "AB1234C56", "ab"}) f.add(n);
  EXPECT_EQ(f.search("1234 56"), (std::vector<std::string>{"561234", "AB1234C56"}));
  EXPECT_EQ(f.search("56,1234"), (std::vector<std::string>{"561234", "AB1234C56"}));
  EXPECT_EQ(f.search("c56 ab"), (std::vector<std::string>{"AB1234C56"}));
  EXPECT_EQ(f.search(" , ").size(), 5u);
  // Cut to 15 characters: the tail "X" is not part of the term.
  EXPECT_EQ(f.search("1234           X"),
            (std::vector<std::string>{"1234", "561234", "AB1234C56"}));
}

TEST(Search, TokensAtHashOverFieldsGroupsAndLongTexts) {
  Fixture f;
  f.add_group("KAB", "Leitungen");
  f.add_text('{', "7", "Mantel grau");
  f.add("1", "Kabel", "grau");
  f.add("2", "kabel grau", "");
  ArticleRecord c;
  c.set_text(article_field::number, "3");
  c.set_text(article_field::type, "Kabel");
  c.set_main_group("KAB");
  // Links article 3 to the long text stored under marker '{' and key 7.
  c.set_text(article_field::long_text_key, "7");
  std::int32_t pos = 0;
  ASSERT_TRUE(f.stores.articles().article_write(c, &pos, true).ok());

  // With options set, tokens are split at '#' only, so "kabel grau" stays one token. Article 2's
  // type holds it, while article 1 has kabel and grau in different fields. Article 3's grau is
  // only in its long text, which this search leaves out.
  SearchOptions all{true, false, false};
  EXPECT_EQ(f.search("kabel#grau", all), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(f.search("kabel grau", all), (std::vector<std::string>{"2"}));
  EXPECT_EQ(f.search("leitung", all), std::vector<std::string>{});
  // The group name Leitungen is searched only with the groups option.
  EXPECT_EQ(f.search("leitung", {true, true, false}), (std::vector<std::string>{"3"}));
  EXPECT_EQ(f.search("mantel#kabel", {true, false, true}), (std::vector<std::string>{"3"}));
  // "##" has only empty tokens, which every article passes.
  EXPECT_EQ(f.search("##", all).size(), 3u);
}

TEST(Search, StopsAtFiveHundredAndSaysSo) {
  Fixture f;
  f.stores.articles().set_article_index_in_memory(true);
  for (int i = 0; i < 501; ++i) f.add(std::to_string(10000 + i));
  SearchResult r = search_articles(f.stores, "1", {}, f.host);
  // Numbers 10000 to 10500 all contain 1, and the search stops at 500 hits.
  EXPECT_EQ(r.hits.size(), 500u);
  EXPECT_EQ(search_result_line(r), "ACHTUNG! Noch weitere Artikel vorhanden");
  // Exactly 500 matches: the same warning.
  ASSERT_TRUE(f.stores.articles().article_remove(500).ok());
  r = search_articles(f.stores, "1", {}, f.host);
  EXPECT_EQ(r.hits.size(), 500u);
  EXPECT_EQ(search_result_line(r), "ACHTUNG! Noch weitere Artikel vorhanden");
  r = search_articles(f.stores, "100", {}, f.host);
  EXPECT_EQ(search_result_line(r), "101 Artikel gefunden");  // 10000-10099 and 10100
  // sorted_for_list orders the entries by their text, and each position moves with its entry.
  std::vector<SearchHit> listed = sorted_for_list({{"b, x", 0}, {"A, y", 1}, {"a, z", 2}});
  EXPECT_EQ(listed[0].position, 1);
  EXPECT_EQ(listed[1].position, 2);
  EXPECT_EQ(listed[2].position, 0);
}

TEST(Search, OptionsAreCoupled) {
  using O = SearchOption;
  struct Case {
    SearchOptions before;
    O changed;
    bool on;
    SearchOptions after;
  } cases[] = {
      {{true, false, true}, O::all_fields, false, {false, false, false}},  // takes Langtext
      {{true, true, false}, O::all_fields, false, {false, true, false}},
      {{false, false, false}, O::all_fields, true, {true, false, false}},
      {{false, false, false}, O::long_texts, true, {true, false, true}},  // brings allen Felder
      {{true, false, true}, O::long_texts, false, {true, false, false}},
      {{false, false, false}, O::groups, true, {false, true, false}},  // stands alone
      {{true, true, true}, O::groups, false, {true, false, true}},
  };
  // Each case gives the options before, the option switched and its new value. Switching
  // all_fields off also clears long_texts, switching long_texts on also sets all_fields, and
  // groups changes alone.
  for (const Case& c : cases) {
    const SearchOptions got = switch_search_option(c.before, c.changed, c.on);
    EXPECT_EQ(got.all_fields, c.after.all_fields) << static_cast<int>(c.changed) << c.on;
    EXPECT_EQ(got.groups, c.after.groups) << static_cast<int>(c.changed) << c.on;
    EXPECT_EQ(got.long_texts, c.after.long_texts) << static_cast<int>(c.changed) << c.on;
  }
}

TEST(Search, ListingIsSortedAndSelectsTheLastFoundArticle) {
  Fixture f;
  // The index puts "1" before "1+"; the list sorts by its text, where "+" comes before ",".
  f.add("1", "Kabel");
  f.add("1+", "kabel");
  f.add("2", "Dose");
  // An empty term gives no listing at all, unlike a term without matches.
  EXPECT_FALSE(list_search(f.stores, "", {}, f.host).has_value());

  const std::optional<SearchListing> l =
      list_search(f.stores, "KABEL", {true, false, false}, f.host);
  ASSERT_TRUE(l.has_value());
  ASSERT_EQ(l->entries.size(), 2u);
  EXPECT_EQ(l->entries[0].entry, "1+, kabel");
  EXPECT_EQ(l->entries[1].entry, "1, Kabel");
  // The article found last in index order is selected.
  EXPECT_EQ(l->selected, 0);
  // In index order 1 comes before 1+, so 1+ at position 1 is found last and selected, though it
  // heads the sorted list.
  EXPECT_EQ(l->entries[0].position, 1);
  EXPECT_EQ(l->result_line, "2 Artikel gefunden");
  EXPECT_FALSE(l->cancelled);

  // A term without matches still gives a listing, with no entry selected.
  const std::optional<SearchListing> none = list_search(f.stores, "xyz", {}, f.host);
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->entries.empty());
  EXPECT_EQ(none->selected, -1);
  EXPECT_EQ(none->result_line, "0 Artikel gefunden");

  // ESC during the scan: what was found so far is listed, the last of it selected.
  f.add("3", "Kabel");
  // Clearing the recorded progress restarts the count that escape_at_call is checked against.
  f.host.progress.clear();
  f.host.escape_at_call = 2;  // at the third article of four
  const std::optional<SearchListing> cut =
      list_search(f.stores, "kabel", {true, false, false}, f.host);
  ASSERT_TRUE(cut.has_value());
  EXPECT_TRUE(cut->cancelled);
  ASSERT_EQ(cut->entries.size(), 2u);
  // Found before the escape are 1 and 1+ in index order, so 1+ is selected.
  EXPECT_EQ(cut->entries[static_cast<std::size_t>(cut->selected)].entry, "1+, kabel");
}

TEST(Export, WritesTheHeaderAndCleanedColumns) {
  Fixture f;
  f.add_group("AB", "Haupt");
  ArticleRecord a;
  a.set_text(article_field::number, "4711");
  a.set_text(article_field::type, "Typ");
  a.set_main_group("AB");
  a.set_text(article_field::product_group, "12");
  a.set_text(article_field::short_text1, "Zeile 1\r\nZeile 2");
  a.set_text(article_field::supplier, "M\xFCller GmbH & Co. KG");
  a.set_i16(article_field::price_unit, 100);
  a.set_i32(article_field::gross_price, 12345);
  a.set_i32(article_field::net_price, 0);
  std::int32_t pos = 0;
  ASSERT_TRUE(f.stores.articles().article_write(a, &pos, true).ok());
  f.add("4712", "Ohne", "", "");

  PriceSettings settings;
  settings.data_currency = 1;
  settings.markup_factor = 1.1f;  // the export leaves the markup out
  ExportResult r = export_selection(f.stores, criteria(std::string(no_selection_pattern)), settings,
                                    f.dir.file("export.txt"), f.host);
  ASSERT_TRUE(r.failure.ok());
  EXPECT_EQ(r.articles, 2);
  const std::string file = f.dir.read("export.txt");
  const std::string header =
      "Artikelnummer\tBezeichnung\tCode Hauptwarengr\xB7\tHauptwarengr\xB7\tCode "
      "Warengr\xB7\tWarengr\xB7\tText1\tText2\tEAN-Nr\xB7\tLieferant\tBruttopreis\tNettopreis\t"
      "Preiseinheit\tVerpackungseinheit\tKatalogseite\tLangtext\t\r\n";
  // Traced: CR and LF in short text 1 each become a space, and the dot in the supplier becomes
  // \xB7, as in the header. The gross price 12345 is written as 123,45, with DM for data currency
  // 1 and without the 1.1 markup. The zero net price is written as '-', and the main group code
  // carries a leading space.
  const std::string line1 =
      "4711\tTyp\t AB\tHaupt\t12\t\tZeile 1  Zeile 2\t\t\tM\xFCller GmbH & Co\xB7 KG\t123,45 "
      "DM\t-\t100\t\t\t\r\n";
  // Without prices both price columns show '-', and the price unit column shows 1.
  const std::string line2 = "4712\tOhne\t\t\t\t\t\t\t\t\t-\t-\t1\t\t\t\r\n";
  EXPECT_SAME_BYTES(file, header + line1 + line2);
}

TEST(Export, SelectionAndEsc) {
  Fixture f;
  // Odd i gets Kabel, so 150 of the 300 articles match.
  for (int i = 0; i < 300; ++i) f.add(std::to_string(1000 + i), "", i % 2 ? "Kabel" : "Dose");
  PriceSettings settings;
  ExportResult r =
      export_selection(f.stores, criteria("", "kabel"), settings, f.dir.file("e.txt"), f.host);
  EXPECT_EQ(r.articles, 150);
  // The escape comes five progress calls into the next export, before it has written all 300.
  f.host.escape_at_call = static_cast<int>(f.host.progress.size()) + 5;
  // "#KORDALIN" rejects only numbers that contain it, so every article here matches.
  r = export_selection(f.stores, criteria("#KORDALIN"), settings, f.dir.file("e.txt"), f.host);
  EXPECT_TRUE(r.cancelled);
  EXPECT_LT(r.articles, 300);
  // An empty store gives the header alone.
  Fixture empty;
  r = export_selection(empty.stores, criteria("#KORDALIN"), settings, empty.dir.file("e.txt"),
                       empty.host);
  EXPECT_EQ(empty.dir.read("e.txt"), export_header_line());
}

}  // namespace
}  // namespace dn
