/*
 * Turns the current article into the edit dialog's texts and the typed entries back into a record,
 * and stores, adds or deletes articles for the browser. Each store change runs with the article
 * index in file mode (FileModeScope), and the browser then rereads the article at the position the
 * change left, so the pane shows what the store holds. Failures go to the host as messages.
 */
#include "browse/article_edit.h"

#include <cstring>

#include "browse/price_format.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "stores/article_store.h"

namespace dn {

namespace {

// The article store in file mode for the length of a hand edit, as it was afterwards.
class FileModeScope {
 public:
  // Notes whether the index was in memory before forcing file mode; the destructor restores that
  // flag, so a caller's mode outlives the edit.
  explicit FileModeScope(ArticleStore& articles)
      : articles_(articles), was_in_memory_(articles.article_index_in_memory()) {
    articles_.set_article_index_in_memory(false);
  }
  ~FileModeScope() { articles_.set_article_index_in_memory(was_in_memory_); }
  FileModeScope(const FileModeScope&) = delete;
  FileModeScope& operator=(const FileModeScope&) = delete;

 private:
  ArticleStore& articles_;
  bool was_in_memory_;
};

void report_failed_write(const Status& s, Host& host) {
  host.show_message(kCaption, article_not_saved_text(s), Icon::error);
}

// The bytes of `from` in `field` copied into `to`.
void keep(ArticleRecord& to, const ArticleRecord& from, std::size_t offset, std::size_t width) {
  // Copies the raw bytes with no conversion, so the field keeps exactly what was stored.
  std::memcpy(to.bytes.data() + offset, from.bytes.data() + offset, width);
}

}  // namespace

std::vector<ControlText> edit_dialog_controls(const ArticleView& article) {
  const ArticleRecord& r = article.record;
  std::vector<ControlText> texts;
  // Starts from the pane's texts with default price settings, then changes three controls and
  // drops two.
  for (ControlText& t : fill_article_controls(article, PriceSettings{})) {
    switch (t.control) {
      case control::discount:
        // The discount control shows the discount-group code here, not the discount-group text the
        // pane shows.
        t.text = std::string(r.text(article_field::discount_group));
        break;
      case control::gross_price:
        t.text = edit_price_text(r.gross_price());
        break;
      case control::net_price:
        t.text = edit_price_text(r.net_price());
        break;
      // Long text and product group are left out of the edit dialog.
      case control::long_text:
      case control::product_group:
        continue;
      default:
        break;
    }
    texts.push_back(std::move(t));
  }
  return texts;
}

std::span<const ControlLimit> edit_control_limits() {
  // Unlike article_control_limits, the discount control takes only 4 characters, and the prices
  // and the price unit get limits too.
  static constexpr ControlLimit kLimits[] = {
      {control::article_number, 15}, {control::type, 40},        {control::short_text1, 40},
      {control::short_text2, 40},    {control::supplier, 20},    {control::catalogue_page, 8},
      {control::discount, 4},        {control::gross_price, 11}, {control::net_price, 11},
      {control::price_unit, 5},      {control::unit, 4},
  };
  return kLimits;
}

std::string edit_price_caption(const PriceSettings& settings) {
  // Any data currency other than EUR and ATS, including none, gives "DM je".
  switch (settings.data_currency) {
    case currency::eur:
      return "EUR je";
    case currency::ats:
      return "ATS je";
    default:
      return "DM je";
  }
}

bool check_edit_entries(const std::vector<ControlText>& entries, int* refused_control,
                        std::string* message) {
  // Only the two price controls are checked; the first out of range stops the loop, and its text
  // is converted to UTF-8 for the message. On success neither output is touched.
  for (const ControlText& e : entries) {
    if (e.control != control::gross_price && e.control != control::net_price) continue;
    if (price_entry_out_of_range(e.text)) {
      *refused_control = e.control;
      *message = price_out_of_range_text(ansi_to_utf8(e.text));
      return false;
    }
  }
  return true;
}

ArticleRecord edited_record(const std::vector<ControlText>& entries, const ArticleRecord& before) {
  // The record is rebuilt from the entries alone; the ranges below are then copied back from
  // `before`, so whatever the entries hold for them is dropped.
  ArticleRecord r = read_article_controls(entries);
  namespace f = article_field;
  keep(r, before, f::group_key.offset, f::group_key.width);  // main and product group
  keep(r, before, f::long_text_key.offset, f::long_text_key.width);
  keep(r, before, f::flags, 1);
  keep(r, before, f::has_own_text, 4);
  keep(r, before, f::discount_text.offset, f::discount_text.width);
  keep(r, before, f::copper_kind, 1);
  keep(r, before, f::copper_base, 2);
  keep(r, before, f::copper_weight, 4);
  keep(r, before, f::ean.offset, f::ean.width);
  return r;
}

bool prepare_edit(ArticleBrowser& browser) {
  // An empty store has nothing to edit; otherwise the current article is read again, so the dialog
  // starts from what the store holds now.
  if (browser.store_empty()) return false;
  browser.show_current();
  return true;
}

bool store_edited_article(ArticleBrowser& browser, const ArticleRecord& edited, Host& host) {
  ArticleStore& articles = browser.stores().articles();
  std::int32_t position = browser.current_position();
  Status s;
  {
    FileModeScope file_mode(articles);
    // show_at below uses whatever position article_write leaves in `position`.
    s = articles.article_write(edited, &position, false);
  }
  if (!s.ok()) {
    report_failed_write(s, host);
    // On failure the pane is read again, so it shows the stored article and not the edit.
    browser.show_current();
    return false;
  }
  browser.show_at(position);
  return true;
}

bool store_new_article(ArticleBrowser& browser, const ArticleRecord& record, Host& host) {
  ArticleStore& articles = browser.stores().articles();
  // Checked before any write, so a full store gets a message and stays unchanged.
  if (articles.article_last() >= kMaxArticleLast) {
    host.show_message(kCaption, kNoMoreArticlesText, Icon::error);
    return false;
  }
  std::int32_t position = -1;
  Status s;
  {
    FileModeScope file_mode(articles);
    // The new record goes in with position -1 and the flag true; the position article_write leaves
    // is then shown.
    s = articles.article_write(record, &position, true);
  }
  if (!s.ok()) {
    report_failed_write(s, host);
    return false;
  }
  browser.show_at(position);
  return true;
}

bool delete_current_article(ArticleBrowser& browser, Host& host) {
  ArticleStore& articles = browser.stores().articles();
  const std::int32_t position = browser.current_position();
  // Nothing is asked when the position names no stored article; a No answer also stops before
  // anything changes.
  if (browser.store_empty() || position < 0 || position > articles.article_last()) return false;
  if (!host.ask_yes_no(kCaption, kDeleteArticleQuestion, Icon::question, true)) {
    return false;
  }
  Status s;
  {
    FileModeScope file_mode(articles);
    s = articles.article_remove(position);
  }
  if (!s.ok()) {
    host.show_message(kCaption, article_not_deleted_text(s), Icon::error);
    browser.show_current();
    return false;
  }
  // The entries behind it moved down one place, so the position names the article that
  // followed; behind the last article, the new last one is shown.
  const std::int32_t last = articles.article_last();
  // E.g. deleting position 5 when it was last leaves last 4, so 4 is shown; deleting the only
  // article leaves last -1, and max gives position 0.
  browser.show_at(position <= last ? position : std::max(last, 0));
  return true;
}

}  // namespace dn
