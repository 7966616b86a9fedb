// The work of the article import targets, on the Env and directory they give: arbitrary
// bytes are imported as an article file into fresh stores, after being taken as a
// discount-group file too (so that "R" records in the input give the net prices something
// to find); then the stores are opened again and read back (fuzz_support.h).
//
// The input's length chooses the kind of run: odd lengths have an interactive host, and
// lengths 2 and 3 modulo 4 the options of the dialog (look for existing articles, create
// missing ones).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "import/article_import.h"
#include "import/discount_import.h"

namespace dn {

inline void run_article_import(Env& env, const std::string& dir, const std::uint8_t* data,
                               std::size_t size) {
  const std::string path = put_fuzz_input(env, dir, "DATANORM.001", data, size);
  {
    StoreSet stores(env, dir);
    if (!stores.open_stores().ok()) std::abort();
    FuzzHost host((size & 1) != 0);
    ImportState state;
    check_import_result(import_discount_groups(stores, host, state, path), state.result_code);
    ArticleImportOptions options;
    options.interactive = (size & 2) != 0;
    options.create_missing = options.interactive;
    options.supplier = "Lieferant";
    std::int16_t currency = 1;
    state.first_file = true;
    check_import_result(import_articles(stores, host, state, currency, path, options),
                        state.result_code);
    if (currency < 1 || currency > 3) std::abort();
  }
  check_stores_after_import(env, dir);
}

}  // namespace dn
