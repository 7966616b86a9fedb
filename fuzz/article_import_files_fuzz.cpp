// The article import (article_import_run.h) on real files in a scratch directory, with the
// stores' threads on (the POSIX Env allows concurrent calls): slower than its in-memory
// twin, it keeps the paths through the operating system and the threads under the fuzzer.
#include <cstddef>
#include <cstdint>

#include "article_import_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dn::run_article_import(dn::posix_env(), dn::empty_fuzz_work_dir(), data, size);
  return 0;
}
