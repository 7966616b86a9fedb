// What a data directory holds, as tests compare it before and after a failure or a crash,
// and the stores such tests start from.
#pragma once

#include <string>
#include <vector>

namespace dn::test {

// "number|type" of every article in index order, then "key|body" of every text; every
// entry must be readable. *problems receives the number of entries the store test reports.
std::vector<std::string> store_content(const std::string& dir, int* problems = nullptr);

// The stores make_store writes: articles numbered first, first - step, ... with type
// "Typ i" (i counting from 0), each with an own long text "Text i" when asked; then the
// entries at positions remove_from, remove_from + 1, ... removed one after another (dead
// space for a reorganisation), and the text at text_removed when it is not -1.
struct SampleStore {
  int count = 0;
  int first = 0;
  int step = 1;
  bool long_texts = false;
  int remove_from = 0;
  int removals = 0;
  int text_removed = -1;
};

// Writes that store into the data directory `dir` (file mode; the article index written).
void make_store(const std::string& dir, const SampleStore& shape);

// Copies every file of `from` into `to` (both ending in '/').
void copy_dir(const std::string& from, const std::string& to);

}  // namespace dn::test
