/*
 * Writes the selected articles to a TAB-separated file. export_line builds each article's columns,
 * and export_selection walks the whole index at lookup level 2, appending lines to a temporary
 * file. Only after flush, sync, rename and a directory sync is the export complete; a failure on
 * the way removes the temporary file and is reported once.
 */
#include "browse/export.h"

#include <cstdio>

#include "browse/article_walk.h"
#include "browse/export_text.h"
#include "browse/long_text_view.h"
#include "browse/price_format.h"
#include "platform/buffered_file.h"
#include "platform/messages.h"

namespace dn {

std::string export_line(const ArticleView& article, const PriceSettings& settings) {
  const ArticleRecord& a = article.record;
  std::string line;
  line.reserve(512);
  auto column = [&](std::string_view field) {
    append_export_field(line, field);
    line += '\t';
  };
  // The main-group code and the product-group code are written only when the record names a main
  // group; the group names come from the lookup records either way.
  const bool has_main_group = !a.main_group().empty();
  column(a.number());
  column(a.text(article_field::type));
  if (has_main_group && article.main_group_found) {
    char code[8];
    std::snprintf(code, sizeof code, "%3s",
                  std::string(field_text(article.main_group_record.key(), 3)).c_str());
    column(code);
  } else {
    column("");
  }
  column(article.main_group_record.name());
  column(has_main_group ? a.text(article_field::product_group) : std::string_view());
  column(article.product_group_record.name());
  column(a.text(article_field::short_text1));
  column(a.text(article_field::short_text2));
  column(a.text(article_field::ean));
  column(a.text(article_field::supplier));
  // The price texts skip the field cleaning and get their TAB appended here.
  line += export_price_text(a.gross_price(), a, settings);
  line += '\t';
  line += export_price_text(a.net_price(), a, settings);
  line += '\t';
  column(std::to_string(a.price_unit()));
  column(a.text(article_field::unit));
  column(a.text(article_field::catalogue_page));
  // The last column has no trailing TAB; the line ends directly in CR LF.
  append_export_field(line, export_long_text(article.text_block, article.long_text));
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
  // Every failure path ends here: the file is closed before the temporary copy is removed, and the
  // result is returned with the counts gathered so far.
  auto failed = [&](const Status& s) {
    file.reset();
    (void)env.remove_file(temporary);
    // The user chose `path`; the temporary name would only puzzle.
    result.failure = s.file() == temporary
                         ? Status::error(s.kind(), path, s.sys_errno(), s.operation(), s.detail())
                         : s;
    host.show_message(kCaption, export_failed_text(result.failure), Icon::warning);
    return result;
  };
  Status s = env.open_file(temporary, OpenMode::create, &file);
  if (!s.ok()) return failed(s);
  AppendWriter out(file.get());
  s = out.append(export_header_line().data(), export_header_line().size());
  if (!s.ok()) return failed(s);

  WalkPlan plan;
  plan.level = 2;
  plan.progress = &host;
  const WalkResult walk = walk_articles(stores, SelectionFilter(criteria), plan,
                                        [&](std::int32_t, const ArticleView& article) {
                                          const std::string line = export_line(article, settings);
                                          // A failed write ends the walk; `s` carries the failure
                                          // out of the callback to the check after it.
                                          s = out.append(line.data(), line.size());
                                          if (!s.ok()) return false;
                                          ++result.articles;
                                          return true;
                                        });
  // A cancelled walk still goes on to flush, sync and rename, so the lines written before ESC
  // become the finished file.
  result.cancelled = walk.cancelled;
  result.unreadable = walk.unreadable;
  if (!s.ok()) return failed(s);
  s = out.flush();
  if (s.ok()) s = file->sync();
  if (!s.ok()) return failed(s);
  file.reset();
  s = env.rename_file(temporary, path);
  if (!s.ok()) return failed(s);
  // The file is in place; that it stays there after a power cut is a failure to report too.
  const std::size_t slash = path.find_last_of('/');
  // The directory is the path up to and including its last '/', e.g. "out/a.txt" gives "out/"; a
  // bare file name passes an empty string.
  s = env.sync_dir(slash == std::string::npos ? std::string() : path.substr(0, slash + 1));
  if (!s.ok()) return failed(s);
  return result;
}

}  // namespace dn
