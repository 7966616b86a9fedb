#include "support/damaged_store.h"

#include "stores/records.h"

namespace dn::test {

namespace {

// The offset an entry gets: `next` for a whole record, else one that cannot be read in a
// data file of `end` bytes.
int offset_for(RecordPlace place, int next, int end, int record_size) {
  switch (place) {
    case RecordPlace::whole:
      break;
    case RecordPlace::past_end:
      return end + 50 * record_size;
    case RecordPlace::short_read:
      return end - record_size / 3;
    case RecordPlace::negative:
      return -record_size;
  }
  return next;
}

std::string header_word(std::optional<int> header, std::size_t count) {
  return le32(header ? *header : static_cast<int>(count) - 1);
}

}  // namespace

void write_article_store(const TempDir& dir, const std::vector<ArticleBytes>& articles,
                         std::optional<int> header) {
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
  std::string idx = header_word(header, articles.size());
  int next = 0;
  for (const ArticleBytes& a : articles) {
    std::string key = a.number;
    key.resize(kArticleKeySize, '\0');
    idx += key + le32(offset_for(a.place, next, static_cast<int>(dat.size()), size));
    if (a.place == ArticleBytes::whole) next += size;
  }
  dir.write("ARTIKEL.DAT", dat);
  dir.write("ARTIKEL.IDX", idx);
}

void write_text_store(const TempDir& dir, const std::vector<TextBytes>& texts,
                      std::optional<int> header) {
  std::string dat;
  std::vector<int> starts;
  for (const TextBytes& t : texts) {
    starts.push_back(static_cast<int>(dat.size()));
    if (t.place != TextBytes::whole) continue;
    TextKey key;
    key.set(t.marker, t.number);
    key.set_processing_code('N');
    key.set_body_length(static_cast<std::int16_t>(t.body.size() + 1));
    dat.append(key.bytes.data(), key.bytes.size());
    dat += t.body;
    dat += '\0';
  }
  std::string idx = header_word(header, texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    TextKey key;
    key.set(texts[i].marker, texts[i].number);
    idx += std::string(key.bytes.data(), kTextKeyStringSize) + std::string(1, '\0') +
           le32(offset_for(texts[i].place, starts[i], static_cast<int>(dat.size()),
                           static_cast<int>(kTextKeySize)));
  }
  dir.write("TEXT.DAT", dat);
  dir.write("TEXT.IDX", idx);
}

}  // namespace dn::test
