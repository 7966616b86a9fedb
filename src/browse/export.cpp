#include "browse/export.h"

#include <cstdio>

#include "browse/export_text.h"
#include "browse/long_text_view.h"
#include "browse/price_format.h"
#include "browse/selection.h"
#include "platform/buffered_file.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/text_store.h"

namespace dn {

std::string export_line(const ArticleRecord& a, StoreSet& stores, const PriceSettings& settings) {
  ArticleStore& articles = stores.articles();
  TextStore& texts = stores.texts();
  std::string line;
  line.reserve(512);
  auto column = [&](std::string_view field) {
    append_export_field(line, field);
    line += '\t';
  };
  const bool has_main_group = !a.main_group().empty();
  column(a.number());
  column(a.text(article_field::type));
  if (has_main_group && articles.main_group_found) {
    char code[8];
    std::snprintf(code, sizeof code, "%3s",
                  std::string(field_text(articles.main_group_record.key(), 3)).c_str());
    column(code);
  } else {
    column("");
  }
  column(articles.main_group_record.name());
  column(has_main_group ? a.text(article_field::product_group) : std::string_view());
  column(articles.product_group_record.name());
  column(a.text(article_field::short_text1));
  column(a.text(article_field::short_text2));
  column(a.text(article_field::ean));
  column(a.text(article_field::supplier));
  line += export_price_text(a.gross_price(), a, settings);
  line += '\t';
  line += export_price_text(a.net_price(), a, settings);
  line += '\t';
  column(std::to_string(a.price_unit()));
  column(a.text(article_field::unit));
  column(a.text(article_field::catalogue_page));
  append_export_field(line, export_long_text(texts.text_block(), texts.long_text()));
  line += "\r\n";
  return line;
}

ExportResult export_selection(StoreSet& stores, const ArticleRecord& criteria,
                              const PriceSettings& settings, const std::string& path, Host& host) {
  ExportResult result;
  // The lines go to a file beside `path` that takes its place at the end, so a failure
  // leaves no half file behind (and a file that was there stays as it was).
  Env& env = stores.env();
  const std::string temporary = path + ".tmp";
  std::unique_ptr<File> file;
  auto failed = [&](const Status& s) {
    file.reset();
    (void)env.remove_file(temporary);
    // The user chose `path`; the temporary name would only puzzle.
    result.failure =
        s.file() == temporary ? Status::error(s.kind(), path, s.sys_errno(), s.detail()) : s;
    host.show_message(
        kCaption, "Fehler beim Schreiben der Exportdatei !\n" + describe_failure(result.failure),
        Icon::warning);
    return result;
  };
  Status s = env.open_file(temporary, OpenMode::create, &file);
  if (!s.ok()) return failed(s);
  AppendWriter out(file.get());
  s = out.append(export_header_line().data(), export_header_line().size());
  if (!s.ok()) return failed(s);

  ScanScope scope(stores);
  ArticleStore& articles = stores.articles();
  KeyedStore& index = articles.keyed();
  const std::int32_t last = index.last();
  const SelectionTest test(criteria);
  ArticleRecord record;
  for (std::int32_t i = 0; i <= last; ++i) {
    const int percent = walk_percent(i, last + 1);
    if (host.progress_poll(percent)) {
      result.cancelled = true;
      break;
    }
    if (!test.key_matches(index.entry(i))) continue;
    if (!index.read_data(index.entry_offset(i), record.bytes.data(), kArticleRecordSize).ok())
      continue;
    if (!test.matches(record)) continue;
    if (!articles.article_read(&record, i, 2)) continue;
    const std::string line = export_line(record, stores, settings);
    s = out.append(line.data(), line.size());
    if (!s.ok()) return failed(s);
    ++result.articles;
  }
  s = out.flush();
  if (s.ok()) s = file->sync();
  if (!s.ok()) return failed(s);
  file.reset();
  s = env.rename_file(temporary, path);
  if (!s.ok()) return failed(s);
  const std::size_t slash = path.find_last_of('/');
  (void)env.sync_dir(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
  return result;
}

}  // namespace dn
