// Article stores with records that cannot be read, written byte by byte (ARTIKEL.IDX and
// ARTIKEL.DAT only; the program creates the other stores at its start).
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dn::test {

struct ArticleBytes {
  enum Place {
    whole,       // the record lies in ARTIKEL.DAT
    past_end,    // the entry's offset lies 50 records behind the end of ARTIKEL.DAT
    short_read,  // the entry's offset lies 100 bytes before the end: a read runs over it
  };
  std::string number;  // the entries are written in the order given (give them sorted)
  std::string type;
  Place place = whole;
};

// Writes the two files into `dir`: one 302-byte record per whole article (number, type,
// price unit 1) in the order given, and the index with an entry per article.
void write_article_store(const TempDir& dir, const std::vector<ArticleBytes>& articles);

}  // namespace dn::test
