// Imports arbitrary bytes as a product-group file into fresh stores, then opens them again
// and reads everything back (fuzz_support.h). Odd input lengths have an interactive host.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "import/group_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dn;
  const std::string& dir = empty_fuzz_work_dir();
  const std::string path = dir + "DATANORM.WRG";
  if (!write_whole_file(posix_env(), path, std::string(reinterpret_cast<const char*>(data), size))
           .ok())
    std::abort();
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
