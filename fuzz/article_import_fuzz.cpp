// Imports arbitrary bytes as an article file into fresh stores, after taking them as a
// discount-group file too (so that "R" records in the input give the net prices something
// to find), then opens the stores again and reads everything back (fuzz_support.h).
//
// The input's length chooses the kind of run: odd lengths have an interactive host, and
// lengths 2 and 3 modulo 4 the options of the dialog (look for existing articles, create
// missing ones).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "import/article_import.h"
#include "import/discount_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dn;
  const std::string path = put_fuzz_input("DATANORM.001", data, size);
  const std::string& dir = fuzz_work_dir();
  {
    StoreSet stores(posix_env(), dir);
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
  check_stores_after_import(dir);
  return 0;
}
