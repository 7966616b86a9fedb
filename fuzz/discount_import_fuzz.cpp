// Imports arbitrary bytes as a discount-group file into fresh stores in memory, then opens them
// again and reads everything back (fuzz_support.h). The file is taken as an unattended run takes it
// (adding to the store); for odd input lengths once more with an interactive host, which replaces
// what the first run stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "import/discount_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dn;
  test::MemoryEnv env;
  const std::string& dir = kMemoryDir;
  const std::string path = put_fuzz_input(env, dir, "DATANORM.RAB", data, size);
  {
    StoreSet stores(env, dir);
    if (!stores.open_stores().ok()) std::abort();
    NullHost quiet;
    ImportState state;
    check_import_result(import_discount_groups(stores, quiet, state, path), state.result_code);
    if ((size & 1) != 0) {
      FuzzHost host(true);
      check_import_result(import_discount_groups(stores, host, state, path), state.result_code);
    }
  }
  check_stores_after_import(env, dir);
  return 0;
}
