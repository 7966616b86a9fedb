// Imports arbitrary bytes as a price file into fresh stores in memory. The same bytes are taken as
// a discount-group file and as an article file first, so that the "P" records of an input find the
// articles and discount groups its other records made. Then the stores are opened again and read
// back (fuzz_support.h). Odd input lengths have an interactive host.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "import/article_import.h"
#include "import/discount_import.h"
#include "import/price_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dn;
  test::MemoryEnv env;
  const std::string& dir = kMemoryDir;
  const std::string path = put_fuzz_input(env, dir, "DATPREIS.001", data, size);
  {
    StoreSet stores(env, dir);
    if (!stores.open_stores().ok()) std::abort();
    NullHost quiet;
    ImportState state;
    std::int16_t currency = 1;
    check_import_result(import_discount_groups(stores, quiet, state, path), state.result_code);
    check_import_result(import_articles(stores, quiet, state, currency, path, {}),
                        state.result_code);
    FuzzHost host((size & 1) != 0);
    state.first_file = true;
    check_import_result(import_prices(stores, host, state, currency, path), state.result_code);
    if (currency < 1 || currency > 3) std::abort();
  }
  check_stores_after_import(env, dir);
  return 0;
}
