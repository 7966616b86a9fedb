// Turns arbitrary bytes into the eight store files, then does everything the program does
// with a store: open it, read every position with all lookups, step, search with all
// options, export, test and reorganise. Nothing may crash, hang or read past a buffer.
//
// Input: eight little-endian 16-bit lengths, then the files' bytes in the order
// ARTIKEL.IDX, ARTIKEL.DAT, TEXT.IDX, TEXT.DAT, WARENGR.IDX, WARENGR.DAT, RABATT.IDX,
// RABATT.DAT (a file whose bytes run out is cut short; a length of 0xFFFF leaves it out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "browse/export.h"
#include "browse/search.h"
#include "browse/step.h"
#include "fuzz_support.h"
#include "maintenance/reorganise.h"
#include "maintenance/store_test.h"
#include "stores/article_store.h"
#include "stores/store_set.h"

namespace {

using namespace dn;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const names[] = {"ARTIKEL.IDX", "ARTIKEL.DAT", "TEXT.IDX",   "TEXT.DAT",
                                      "WARENGR.IDX", "WARENGR.DAT", "RABATT.IDX", "RABATT.DAT"};
  const std::string& dir = empty_fuzz_work_dir();
  if (size < 16) return 0;
  std::size_t at = 16;
  for (int i = 0; i < 8; ++i) {
    const std::size_t want = data[2 * i] | (static_cast<std::size_t>(data[2 * i + 1]) << 8);
    if (want == 0xFFFF) continue;
    const std::size_t n = want < size - at ? want : size - at;
    (void)write_whole_file(posix_env(), dir + names[i],
                           std::string(reinterpret_cast<const char*>(data + at), n));
    at += n;
  }

  NullHost host;
  StoreSet stores(posix_env(), dir);
  if (!stores.open_stores().ok()) return 0;
  ArticleStore& articles = stores.articles();
  ArticleView view;
  for (std::int32_t p = 0; p <= articles.article_last() && p < 2000; ++p)
    (void)articles.article_read(&view, p, 2);

  ArticleRecord criteria;
  criteria.set_text(article_field::number, "#KORDALIN");
  std::int32_t position = -1;
  while (step_to_match(stores, criteria, &position, StepDirection::next) && position < 2000) {
  }
  (void)step_to_match(stores, criteria, &position, StepDirection::previous);
  (void)search_articles(stores, "a#1", {true, true, true}, host);
  (void)search_articles(stores, "1 a", {}, host);
  PriceSettings settings;
  settings.data_currency = 1;
  settings.show_in_euro = 1;
  settings.euro_factor = 0.5112918811962185;
  (void)export_selection(stores, criteria, settings, dir + "export.txt", host);
  (void)test_stores(stores, host);
  (void)reorganise_articles(stores, host, false);
  (void)reorganise_texts(stores, host, false);
  return 0;
}
