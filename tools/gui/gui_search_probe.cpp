// gui_search_probe: the search dialog "ARTIKELSUCHEN" on the stores of the working
// directory, offscreen, as a user runs it: the term typed, all three options ("allen
// Felder", "Warengruppen", "Langtext") checked, "&Suchen" clicked. Timed from the click
// until the result list is filled and drawn and the pane shows the selected article. For
// the gui-search line of scripts/bench, which runs it in the benchmark's data directory:
//
//   gui_search_probe TERM     result gui-search SECONDS PEAK_KIB term=TERM hits=N
//                                                                  last=POSITION/ARTICLE_LAST
//   gui_search_probe --pick   TERM
//
// --pick chooses the term, untimed, once for all runs: a piece of the article numbers near
// the end of the store that the search over all fields finds in as many articles as it can
// below 500, so that the scan runs through the whole store and the list fills up on the
// way (the worst case of the dialog: the full scan of search-all and a full list). "last"
// is the index position of the article found last. Exit code 0 after a search, 1 when the
// stores could not be opened.
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "browse/search.h"
#include "gui/article_pane.h"
#include "gui/qt_host.h"
#include "gui/search_dialog.h"
#include "platform/env.h"
#include "platform/host.h"
#include "shell/config.h"
#include "stores/article_store.h"
#include "stores/store_set.h"

namespace {

// Pieces of 4, then 5, then 3 characters of the numbers of the last articles, each tried
// with the search over all fields until one is found in 300 to 499 articles; else the
// piece found most often below 500; else (at most 16 pieces are tried) the last number.
std::string pick_term(dn::StoreSet& stores) {
  const dn::KeyedStore& index = stores.articles().keyed();
  const std::int32_t last = index.last();
  const dn::SearchOptions all{true, true, true};
  dn::NullHost host;
  std::string best;
  std::size_t best_hits = 0;
  std::vector<std::string> tried;
  for (std::size_t length : {4, 5, 3}) {
    for (std::int32_t i = last; i >= 0 && i > last - 10; --i) {
      const std::string number(dn::field_text(index.entry(i), dn::kArticleKeySize));
      for (std::size_t at = 0; at + length <= number.size(); ++at) {
        const std::string piece = number.substr(at, length);
        if (std::find(tried.begin(), tried.end(), piece) != tried.end()) continue;
        if (tried.size() >= 16) break;
        tried.push_back(piece);
        const std::size_t hits = dn::search_articles(stores, piece, all, host).hits.size();
        if (hits < dn::kSearchLimit && hits > best_hits) {
          best = piece;
          best_hits = hits;
        }
        if (best_hits >= 300) return best;
      }
      if (tried.size() >= 16) break;
    }
    if (tried.size() >= 16) break;
  }
  // Every piece tried is in 500 articles or more (numbers that share their digits): the
  // last number itself still makes the scan run through the whole store.
  if (best.empty() && last >= 0) best = dn::field_text(index.entry(last), dn::kArticleKeySize);
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // A measurement needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QApplication app(argc, argv);

  std::string dir = std::filesystem::current_path().string() + "/";
  dn::StoreSet stores(dn::posix_env(), dir);
  const dn::Status opened = stores.open_stores();
  if (!opened.ok()) {
    std::fprintf(stderr, "gui_search_probe: %s\n", opened.to_string().c_str());
    return 1;
  }
  const std::int32_t last = stores.articles().article_last();
  const std::string argument = argc > 1 ? argv[1] : std::string();
  if (argument == "--pick") {
    std::printf("%s\n", pick_term(stores).c_str());
    return 0;
  }
  const std::string term = argument;

  dn::PriceSettings prices;
  dn::gui::QtHost host(nullptr);
  const dn::Config config(dn::posix_env(), dn::ini_path(dir));
  dn::gui::ArticlePane pane(stores, prices, host, config);
  pane.show();
  std::int32_t shown = -1;
  dn::gui::SearchDialog dialog(
      stores,
      [&](std::int32_t position) {
        shown = position;
        pane.browser().show_at(position);
        pane.refresh();
      },
      config, &pane);
  dialog.show();
  QApplication::processEvents();
  dialog.findChild<QLineEdit*>("articleNumberEdit")->setText(QString::fromLatin1(term.c_str()));
  for (const char* option : {"allFieldsCheck", "groupsCheck", "longTextsCheck"}) {
    dialog.findChild<QCheckBox*>(option)->setChecked(true);
  }
  auto* list = dialog.findChild<QListWidget*>("resultList");
  auto* search = dialog.findChild<QPushButton*>("searchButton");

  const auto start = std::chrono::steady_clock::now();
  search->click();
  list->viewport()->repaint();
  pane.repaint();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("result gui-search %.6f %ld term=%s hits=%d last=%d/%d\n", seconds, usage.ru_maxrss,
              term.c_str(), list->count(), shown, last);
  std::fflush(stdout);
  // No dialog is closed: its place is not written into the benchmark's data directory.
  std::_Exit(0);
}
