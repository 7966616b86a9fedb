// Imports arbitrary bytes as a product-group file into fresh stores, then opens them again
// and reads everything back (fuzz_support.h). Odd input lengths have an interactive host.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "import/group_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dn;
  const std::string path = put_fuzz_input("DATANORM.WRG", data, size);
  const std::string& dir = fuzz_work_dir();
  {
    StoreSet stores(posix_env(), dir);
    if (!stores.open_stores().ok()) std::abort();
    FuzzHost host((size & 1) != 0);
    ImportState state;
    check_import_result(import_product_groups(stores, host, state, path), state.result_code);
  }
  check_stores_after_import(dir);
  return 0;
}
