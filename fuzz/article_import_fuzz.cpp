// The article import (article_import_run.h) in memory: fast enough to go deep.
#include <cstddef>
#include <cstdint>

#include "article_import_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dn::test::MemoryEnv env;
  dn::run_article_import(env, dn::kMemoryDir, data, size);
  return 0;
}
