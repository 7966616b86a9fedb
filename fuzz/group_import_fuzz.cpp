// Imports arbitrary bytes as a product-group file into fresh stores in memory, then opens them
// again and reads everything back (fuzz_support.h). Odd input lengths have an interactive host.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "import/group_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dn;
  test::MemoryEnv env;
  const std::string& dir = kMemoryDir;
  const std::string path = put_fuzz_input(env, dir, "DATANORM.WRG", data, size);
  {
    StoreSet stores(env, dir);
    if (!stores.open_stores().ok()) std::abort();
    FuzzHost host((size & 1) != 0);
    ImportState state;
    check_import_result(import_product_groups(stores, host, state, path), state.result_code);
  }
  check_stores_after_import(env, dir);
  return 0;
}
