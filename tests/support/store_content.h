// What a data directory holds, as tests compare it before and after a failure or a crash.
#pragma once

#include <string>
#include <vector>

namespace dn::test {

// "number|type" of every article in index order, then "key|body" of every text; every
// entry must be readable. *problems receives the number of entries the store test reports.
std::vector<std::string> store_content(const std::string& dir, int* problems = nullptr);

// Copies every file of `from` into `to` (both ending in '/').
void copy_dir(const std::string& from, const std::string& to);

}  // namespace dn::test
