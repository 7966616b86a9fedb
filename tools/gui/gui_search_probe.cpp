// gui_search_probe: the search dialog "ARTIKELSUCHEN" on the stores of the working
// directory, offscreen, as a user runs it: the term typed, all three options ("allen
// Felder", "Warengruppen", "Langtext") checked, "&Suchen" clicked. Timed from the click
// until the result list is filled and drawn and the pane shows the selected article. For
// the gui-search line of scripts/bench, which runs it in the benchmark's data directory:
//
//   result gui-search SECONDS PEAK_KIB term=TERM hits=N last=POSITION/ARTICLE_LAST
//
// The term is the first two characters of the last article's number (or the first
// argument): in the benchmark's delivery they occur in numbers all over the store and
// start the numbers of its last few hundred articles, so the scan runs through nearly the
// whole store and the list fills up to its 500 entries on the way. "last" is the index
// position of the article found last. Exit code 0 after a search, 1 when the stores could
// not be opened.
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "gui/article_pane.h"
#include "gui/qt_host.h"
#include "gui/search_dialog.h"
#include "platform/env.h"
#include "shell/config.h"
#include "stores/article_store.h"
#include "stores/store_set.h"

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
  std::string term = argc > 1 ? argv[1] : std::string();
  if (term.empty() && last >= 0) {
    term = std::string(dn::field_text(stores.articles().keyed().entry(last), dn::kArticleKeySize))
               .substr(0, 2);
  }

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
