// Editing the article store by hand: the edit dialog "ARTIKELEDIT" (what it shows, how
// much may be typed, the record its entries make) and the commands edit (2027), new (2029)
// and delete (2028) on the pane's state. The dialog in gui/ only moves texts between its
// widgets and these functions.
//
// Every write runs with the article store in file mode, so that each change reaches
// ARTIKEL.IDX and ARTIKEL.DAT at once and survives the end of the program. A write that
// fails is reported to the host in German; the store keeps what it held before.
//
// Threads: the thread that uses the browser's stores.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "browse/article_browser.h"
#include "browse/article_controls.h"
#include "browse/price_settings.h"
#include "platform/host.h"

namespace dn {

// New articles are refused once article_last has reached this (ten million and one
// articles).
inline constexpr std::int32_t kMaxArticleLast = 10'000'000;

// The texts of the edit dialog for `article`: as fill_article_controls, except that 1103
// holds the article's discount group (not the group's text) and 1112 and 1114 the stored
// prices as edit_price_text gives them (no markup, copper or euro), so that confirming the
// dialog unchanged stores the same prices again. The long text and 1107 are not part of
// the dialog.
std::vector<ControlText> edit_dialog_controls(const ArticleView& article);

// How many characters each entry of the edit dialog takes: the widths of the record's
// fields (article number 15, type and short texts 40, supplier 20, catalogue page 8,
// discount group 4, unit 4), the prices 11 (what read_article_controls reads of them) and
// the price unit 5. Nothing typed is cut afterwards.
std::span<const ControlLimit> edit_control_limits();

// The captions after the two prices of the edit dialog (2163, 2164): the data currency,
// in which the dialog shows prices, followed by " je" ("EUR je", "DM je", "ATS je"); "DM
// je", the template's text, while no currency is chosen.
std::string edit_price_caption(const PriceSettings& settings);

// Whether the dialog's entries (Windows-1252) can be stored as typed. False for a price
// beyond what a stored price holds (price_entry_out_of_range): *refused_control is its
// control and *message the German sentence that says so; storing the nearest limit instead
// would be a price nobody typed.
bool check_edit_entries(const std::vector<ControlText>& entries, int* refused_control,
                        std::string* message);

// The record the dialog's entries (Windows-1252) make for the article `before`: the fields
// the dialog edits from read_article_controls; main group, product group, long-text key,
// flags, has-own-text flag, discount-group text, copper kind, base and weight and the EAN
// number as `before` has them (all zero for a new article).
ArticleRecord edited_record(const std::vector<ControlText>& entries, const ArticleRecord& before);

// Edit (2027), before the dialog opens: false in an empty store (there is nothing to
// edit). Otherwise the current article is read afresh, which the dialog then shows.
bool prepare_edit(ArticleBrowser& browser);

// Edit, after "&Übernehmen": writes `edited` in place of the current article. When its
// number changed, the store moves it to its sorted place and the pane follows it there.
// The pane shows the article as stored. False when the write failed (reported).
bool store_edited_article(ArticleBrowser& browser, const ArticleRecord& edited, Host& host);

// New (2029), after "&Übernehmen": adds `record` as a new article and shows it. Refused
// with "Es lassen sich keine weiteren Artikel mehr eingeben!" once article_last has
// reached kMaxArticleLast; then, as after a failed write (reported), nothing is stored,
// the pane stays where it was and the result is false.
bool store_new_article(ArticleBrowser& browser, const ArticleRecord& record, Host& host);

// Delete (2028): in an empty store nothing. Otherwise asks "Artikel wirklich löschen?"
// (question, No the default); on Yes removes the current article's index entry (its
// record stays in ARTIKEL.DAT as dead space until a reorganisation). The pane then shows
// the article that followed it, or, when the last article of the index was deleted, the
// new last one (nothing when the store is now empty). True when an article was deleted.
bool delete_current_article(ArticleBrowser& browser, Host& host);

}  // namespace dn
