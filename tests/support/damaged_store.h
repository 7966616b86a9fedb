// Article and text stores with records that cannot be read and headers that do not fit,
// written byte by byte (the index and data file of one store; the program creates the
// other stores at its start).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dn::test {

// Where an index entry's offset points.
enum class RecordPlace {
  whole,       // the record lies in the data file
  past_end,    // 50 records behind the end of the data file
  short_read,  // a third of a record before the end: a read runs over it
  negative,    // below 0
};

struct ArticleBytes {
  using enum RecordPlace;
  std::string number;  // the entries are written in the order given (give them sorted)
  std::string type;
  RecordPlace place = whole;
};

// Writes ARTIKEL.DAT and ARTIKEL.IDX into `dir`: one 302-byte record per whole article
// (number, type, price unit 1) in the order given, and the index with an entry per
// article behind `header` (by default the number of articles minus one).
void write_article_store(const TempDir& dir, const std::vector<ArticleBytes>& articles,
                         std::optional<int> header = std::nullopt);

struct TextBytes {
  using enum RecordPlace;
  char marker;
  std::string number;  // written in the order given (give them sorted)
  std::string body;
  RecordPlace place = whole;
};

// Writes TEXT.DAT and TEXT.IDX the same way: per whole text its 20-byte key (processing
// code N, the body's length with its NUL) and the body with its NUL.
void write_text_store(const TempDir& dir, const std::vector<TextBytes>& texts,
                      std::optional<int> header = std::nullopt);

}  // namespace dn::test
