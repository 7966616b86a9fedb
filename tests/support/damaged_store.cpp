/*
 * Writes an ARTIKEL.DAT and ARTIKEL.IDX pair in which each ArticleBytes becomes an index entry. A
 * whole entry also gets a record in the data file; the others get an offset past or across the
 * file's end, so reading them fails.
 */
#include "support/damaged_store.h"

#include "stores/records.h"

namespace dn::test {

void write_article_store(const TempDir& dir, const std::vector<ArticleBytes>& articles) {
  std::string dat;
  for (const ArticleBytes& a : articles) {
    if (a.place != ArticleBytes::whole) continue;
    ArticleRecord r;
    r.set_text(article_field::number, a.number);
    r.set_text(article_field::type, a.type);
    r.set_i16(article_field::price_unit, 1);
    dat.append(r.bytes.data(), r.bytes.size());
  }
  const int size = static_cast<int>(kArticleRecordSize);
  const int end = static_cast<int>(dat.size());
  // The header counts every entry, including those with no record, so the last position is
  // articles.size() - 1.
  std::string idx = le32(static_cast<int>(articles.size()) - 1);
  int next = 0;
  for (const ArticleBytes& a : articles) {
    std::string key = a.number;
    key.resize(kArticleKeySize, '\0');
    int offset = next;
    // Only whole entries advance next. past_end points 50 records behind the data, and short_read
    // starts 100 bytes before its end, so a full record read runs over it.
    if (a.place == ArticleBytes::past_end) offset = end + 50 * size;
    if (a.place == ArticleBytes::short_read) offset = end - 100;
    if (a.place == ArticleBytes::whole) next += size;
    idx += key + le32(offset);
  }
  dir.write("ARTIKEL.DAT", dat);
  dir.write("ARTIKEL.IDX", idx);
}

}  // namespace dn::test
