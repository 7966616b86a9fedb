#include "import/article_import.h"

#include <cstring>
#include <memory>

#include "import/discount_groups.h"
#include "import/import_run.h"
#include "import/net_price.h"
#include "import/record_fields.h"
#include "import/text_saver.h"
#include "platform/byte_words.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"
#include "stores/text_store.h"

namespace dn {

namespace {

// Widths in characters of what the import takes from a record.
constexpr std::size_t kNumberChars = 15;
constexpr std::size_t kTypeChars = 16;
constexpr std::size_t kSupplierChars = 20;

// Text keys compare this many characters of the key: the whole number of an article's own
// long text, the first 10 characters of a text number.
constexpr std::size_t kOwnTextKeyChars = 15;
constexpr std::size_t kTextNumberKeyChars = 10;

// The most characters one stored text can hold (its body and NUL fit 32,767 bytes). Lines
// that would not fit are dropped whole, so a long text never ends in a broken segment.
constexpr std::size_t kTextLimit = static_cast<std::size_t>(kMaxTextBody) - 1;

constexpr std::uint8_t kImportedFlags = 8;

constexpr const char* kMissingArticleText =
    "Artikel %s\nist noch nicht angelegt !\nB-Eintrag wird nicht übernommen.";

// The text-store marker of each text record type.
char marker_of(char record_type) {
  switch (record_type) {
    case 'D':
      return kOwnTextMarker;
    case 'T':
      return kTextBlockMarker;
    default:
      return kInsertTextMarker;
  }
}

class ArticleHandler final : public RecordHandler {
 public:
  ArticleHandler(StoreSet& stores, Host& host, const ArticleImportOptions& options)
      : articles_(stores.articles()),
        texts_(stores.texts()),
        discounts_(stores.discounts()),
        host_(host),
        show_(host.interactive()),
        supplier_(first_chars(utf8_to_ansi(options.supplier), kSupplierChars)),
        create_missing_(options.create_missing),
        look_up_new_(options.interactive),
        collected_(std::make_unique<char[]>(kTextLimit + 1)),
        // Unattended, the texts are stored behind the articles (the counters shown while
        // importing interactively read the text store).
        saver_(stores.texts(), stores.env().concurrent_calls() && !show_) {}

  Status on_record(const Record& record) override { return keep(dispatch(record)); }
  // Every record other than a text record ends the pending text, the header too.
  Status before_header(const Record&) override { return keep(write_pending_text()); }
  Status on_end_of_file() override { return keep(write_pending_text()); }
  // Each file of a set starts afresh; a text still pending (ESC) is dropped. The article
  // index counts as written back after every file.
  Status on_file_closed() override {
    articles_.keyed().mark_write_back();
    article_.clear();
    buffered_ = false;
    price_kind_ = 0;
    last_written_ = -1;
    text_pending_ = false;
    text_length_ = 0;
    last_text_code_ = '\0';
    owner_checked_ = false;
    return {};
  }

  // The first failure of a store.
  const Status& failure() const { return failure_; }
  // Waits for the texts still being stored; their failure becomes the import's.
  Status finish_texts() { return keep(saver_.finish()); }

 private:
  Status keep(Status s) {
    keep_first(failure_, s);
    return s;
  }

  Status dispatch(const Record& record) {
    const char type = record.type();
    if (type == 'D' || type == 'T' || type == 'E') return on_text(record, type);
    Status s = write_pending_text();
    if (!s.ok()) return s;
    if (type == 'A') return on_article(RecordFields<13>(record.text(), record.marks()));
    if (type == 'B') return on_supplement(RecordFields<12>(record.text(), record.marks()));
    return {};
  }

  // ---------------------------------------------------------------- "A" records

  Status on_article(const RecordFields<13>& f) {
    article_.clear();
    buffered_ = false;
    const char code = first_char(f[2]);
    if (code == '\0' || !f[3]) return {};
    article_.set_text(article_field::number, first_chars(*f[3], kNumberChars));
    std::int32_t pos = 0;
    switch (code) {
      case 'L':
        if (!articles_.article_find(article_, &pos)) return {};
        return remove_article(pos);
      case 'X':
        return renumber_article(f);
      case 'N':
      case 'A':
        break;
      default:
        return {};
    }

    bool insert = true;
    if (code == 'A' || look_up_new_) {
      if (articles_.article_find(article_, &pos)) {
        insert = false;
        if (code == 'A') {
          Status s = read_article(&article_, pos);
          if (!s.ok()) return s;
        }
      } else if (code == 'A' && !create_missing_) {
        count_articles();
        return {};
      }
    }
    take_article_fields(f);
    Status s = discounts_.failure();
    if (s.ok()) s = write_article(article_, &pos, insert);
    if (!s.ok()) return s;
    buffered_ = true;
    buffered_position_ = pos;
    count_articles();
    return {};
  }

  // "X": the article of field 3 takes the number of field 5; its own long text moves along.
  Status renumber_article(const RecordFields<13>& f) {
    std::int32_t pos = 0;
    if (!articles_.article_find(article_, &pos)) {
      count_articles();
      return {};
    }
    Status s = read_article(&article_, pos);
    if (!s.ok()) return s;
    char old_number[kNumberChars + 1] = {};
    const std::string_view old_view = article_.number();
    std::memcpy(old_number, old_view.data(), old_view.size());
    if (f[5]) article_.set_text(article_field::number, first_chars(*f[5], kNumberChars));
    s = write_article(article_, &pos, false);
    if (!s.ok()) return s;
    buffered_ = true;
    buffered_position_ = pos;
    if (f[5] && article_.has_own_text() != 0) {
      s = move_own_text(old_number, article_.number());
      if (!s.ok()) return s;
    }
    count_articles();
    return {};
  }

  Status move_own_text(std::string_view from, std::string_view to) {
    // The texts collected so far are stored first: this works on the text store itself.
    Status s = saver_.finish();
    if (!s.ok()) return s;
    TextKey key;
    key.set(kOwnTextMarker, from);
    std::int32_t pos = 0;
    if (!texts_.text_find(key, &pos)) return {};
    TextKey stored;
    if (!texts_.text_read(&stored, pos, TextStore::to_text_block))
      return text_store_failure(texts_);
    s = texts_.text_remove(&pos);
    if (!s.ok()) return s;
    TextKey moved;
    moved.set(kOwnTextMarker, to);
    moved.set_processing_code(stored.processing_code());
    moved.set_body_length(stored.body_length());
    return texts_.text_write(moved, &pos, true);
  }

  // Step 6 of an "A" record: the record's fields onto the article buffer.
  void take_article_fields(const RecordFields<13>& f) {
    if (f[5]) article_.set_text(article_field::short_text1, *f[5]);
    if (f[6]) article_.set_text(article_field::short_text2, *f[6]);
    if (f[7]) price_kind_ = parse_int32(f[7]);
    article_.set_i16(article_field::price_unit, parse_price_unit(f[8]));
    if (f[9]) article_.set_text(article_field::unit, *f[9]);
    if (f[10]) {
      if (price_kind_ == 1) article_.set_i32(article_field::gross_price, parse_int32(f[10]));
      if (price_kind_ == 2) article_.set_i32(article_field::net_price, parse_int32(f[10]));
    }
    article_.bytes[article_field::flags] = static_cast<char>(kImportedFlags);
    if (f[11]) article_.set_text(article_field::discount_group, *f[11]);
    if (f[12]) article_.set_main_group(*f[12]);
    if (price_kind_ == 1 || price_kind_ == 2) {
      const std::int32_t base = price_kind_ == 1 ? article_.gross_price() : article_.net_price();
      std::int32_t net = base;
      const std::string_view group = article_.text(article_field::discount_group);
      DiscountRecord found;
      if (!group.empty() && discounts_.find(group, &found)) {
        article_.set_text(article_field::discount_text, found.description());
        net = net_price_by_group(base, found.kind(), found.value());
      }
      article_.set_i32(article_field::net_price, net);
    }
    if (f[13]) article_.set_text(article_field::long_text_key, *f[13]);
    article_.set_text(article_field::supplier, supplier_);
  }

  // ---------------------------------------------------------------- "B" records

  Status on_supplement(const RecordFields<12>& f) {
    const char code = first_char(f[2]);
    if (code == '\0' || !f[3]) return {};
    lookup_.clear();
    lookup_.set_text(article_field::number, first_chars(*f[3], kNumberChars));
    std::int32_t pos = 0;
    if (code == 'L') {
      if (!articles_.article_find(lookup_, &pos)) return {};
      return remove_article(pos);
    }
    if (code == 'N' && buffered_ && article_.number() == lookup_.number() &&
        stands_at(article_, buffered_position_)) {
      // The "B" record that follows the "A" record of its article: merged without a
      // lookup, written where the buffered article stands now.
      take_supplement(f, &article_, true);
      pos = buffered_position_;
      buffered_ = false;
      Status s = write_article(article_, &pos, false);
      article_.clear();
      return s;
    }
    if (!articles_.article_find(lookup_, &pos)) {
      if (code == 'N' && show_) {
        host_.show_message(kCaption,
                           format_text(kMissingArticleText, ansi_to_utf8(lookup_.number()).c_str()),
                           Icon::warning);
      }
      return {};
    }
    Status s = read_article(&lookup_, pos);
    if (!s.ok()) return s;
    take_supplement(f, &lookup_, code == 'N');
    s = write_article(lookup_, &pos, false);
    if (!s.ok()) return s;
    if (buffered_ && pos == buffered_position_) article_ = lookup_;
    return {};
  }

  // Fields 4 (type), 6 (catalogue page) and 12 (product group) and the supplier; a new
  // record ("N") also the copper data (7, 8, 9) and the EAN number (10).
  void take_supplement(const RecordFields<12>& f, ArticleRecord* a, bool new_record) {
    if (f[4]) {
      const FieldSpec type = article_field::type;
      set_field_text(a->bytes.data() + type.offset, type.width, *f[4], kTypeChars);
    }
    if (f[6]) a->set_text(article_field::catalogue_page, *f[6]);
    if (new_record) {
      if (f[7]) a->bytes[article_field::copper_kind] = (*f[7])[0];
      if (f[8]) a->set_i16(article_field::copper_base, parse_int16(f[8]));
      if (f[9]) a->set_copper_weight(parse_float(f[9]));
      if (f[10]) a->set_text(article_field::ean, *f[10]);
    }
    if (f[12]) a->set_text(article_field::product_group, *f[12]);
    a->set_text(article_field::supplier, supplier_);
  }

  // ---------------------------------------------------------------- article helpers

  // Removes an article; the buffered article keeps standing where it stands now.
  Status remove_article(std::int32_t pos) {
    Status s = articles_.article_remove(pos);
    if (!s.ok()) return s;
    if (buffered_) {
      if (pos < buffered_position_) {
        --buffered_position_;
      } else if (pos == buffered_position_) {
        buffered_ = false;  // its "B" record goes the lookup way
      }
    }
    if (pos < last_written_) {
      --last_written_;
    } else if (pos == last_written_) {
      last_written_ = -1;
    }
    return {};
  }

  // Writes an article and remembers where it went.
  Status write_article(const ArticleRecord& record, std::int32_t* pos, bool insert) {
    Status s = articles_.article_write(record, pos, insert);
    if (s.ok()) last_written_ = *pos;
    return s;
  }

  // True when the index entry at pos carries the article number of `key`. A merge writes
  // only there: an update under another number would replace the article at pos.
  bool stands_at(const ArticleRecord& key, std::int32_t pos) {
    const KeyedStore& index = articles_.keyed();
    return pos >= 0 && pos <= index.last() &&
           index.compare(index.entry(pos), key.bytes.data()) == 0;
  }

  // True and the position when the article written last has the key's number.
  bool written_here(const ArticleRecord& key, std::int32_t* pos) {
    if (!stands_at(key, last_written_)) return false;
    *pos = last_written_;
    return true;
  }

  Status read_article(ArticleRecord* out, std::int32_t pos) {
    if (articles_.article_read(out, pos)) return {};
    Status s = articles_.last_error();
    articles_.clear_error();
    if (s.ok()) {
      s = Status::error(ErrorKind::damaged, articles_.keyed().data_path(), 0,
                        "entry without record");
    }
    return s;
  }

  void count_articles() {
    if (show_) host_.show_counter(Counter::articles, articles_.article_last() + 1L);
  }
  void count_texts() {
    if (show_) host_.show_counter(Counter::texts, texts_.text_last() + 1L);
  }

  // ---------------------------------------------------------------- text records

  Status on_text(const Record& record, char type) {
    const RecordFields<11> f(record.text(), record.marks());
    char code = first_char(f[2]);
    if (code == '\0' && type == 'T') code = last_text_code_;  // a "T" goes on with the code before
    if (code == '\0' || !f[3]) return {};
    last_text_code_ = code;
    const char marker = marker_of(type);
    const std::string_view key = first_chars(*f[3], kNumberChars);

    // Another key, or another kind of text, ends the block collected so far.
    const std::size_t compared = type == 'D' ? kOwnTextKeyChars : kTextNumberKeyChars;
    const bool continues = text_pending_ && text_key_.marker() == marker &&
                           first_chars(text_key_.number(), compared) == first_chars(key, compared);
    if (!continues) {
      Status s = write_pending_text();
      if (!s.ok()) return s;
    }
    // The records of one long text follow each other: the first of them marks the article,
    // a deleting one too.
    if (type == 'D' && !(continues && owner_checked_)) {
      Status s = mark_text_owner(key);
      if (!s.ok()) return s;
    }
    if (!text_pending_) {
      text_pending_ = true;
      text_length_ = 0;
      collected_[0] = '\0';
    }
    text_key_.set(marker, key);
    text_key_.set_processing_code(code);
    if (code == 'L') return {};  // deleted when the block is written

    dropped_ = false;
    if (type == 'D') {
      append_long_text_half(f, 4);
      count_texts();
      append_long_text_half(f, 8);
      count_texts();
    } else {
      append_line(f[7]);
      append_line(f[10]);
      count_texts();
    }
    if (dropped_ && show_) host_.beep();  // the text is full
    return {};
  }

  // A "D" record marks its article as having a long text of its own.
  Status mark_text_owner(std::string_view number) {
    owner_.clear();
    owner_.set_text(article_field::number, number);
    std::int32_t pos = 0;
    owner_checked_ = true;
    // Long texts follow their article: the article written last is tried before a search.
    if (!written_here(owner_, &pos) && !articles_.article_find(owner_, &pos)) return {};
    Status s = read_article(&owner_, pos);
    if (!s.ok()) return s;
    if (owner_.has_own_text() == 0) {
      owner_.set_i32(article_field::has_own_text, 1);
      s = write_article(owner_, &pos, false);
      if (!s.ok()) return s;
      // The buffered article is written again by its "B" record: it keeps the flag.
      if (buffered_ && pos == buffered_position_) article_.set_i32(article_field::has_own_text, 1);
    }
    return {};
  }

  // One half of a "D" record (fields first..first+3): a reference to a text block ("T"), to
  // an insert text with its values ("E"), or a free line ("F").
  void append_long_text_half(const RecordFields<11>& f, int first) {
    const Field& number = f[first + 2];
    const Field& text = f[first + 3];
    switch (first_char(f[first + 1])) {
      case 'T':
        if (number) append_segments(kTextBlockMarker, *number, "", std::nullopt);
        break;
      case 'E':
        if (number) append_segments(kInsertTextMarker, *number, "", text);
        break;
      case 'F':
        if (text) append_segments(kOwnTextMarker, *text, "\r\n", std::nullopt);
        break;
      default:
        break;
    }
  }

  // Appends marker + body + line_end + "~", and then values + "~" when given; all of it or,
  // when it does not fit, nothing. A "~" of the input becomes a blank: it would end the
  // segment early.
  void append_segments(char marker, std::string_view body, std::string_view line_end,
                       const Field& values) {
    std::size_t need = 1 + body.size() + line_end.size() + 1;
    if (values) need += values->size() + 1;
    if (text_length_ + need > kTextLimit) {
      dropped_ = true;
      return;
    }
    char* out = collected_.get() + text_length_;
    *out++ = marker;
    out = copy_segment_text(out, body);
    std::memcpy(out, line_end.data(), line_end.size());
    out += line_end.size();
    *out++ = '~';
    if (values) {
      out = copy_segment_text(out, *values);
      *out++ = '~';
    }
    *out = '\0';
    text_length_ += need;
  }

  static char* copy_segment_text(char* out, std::string_view s) {
    // Eight bytes at a time: each "~" among them turns into a blank, the rest is copied.
    const char* in = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t word = load_word(in + i);
      word ^= (bytes_equal(word, '~') >> 7) * ('~' ^ ' ');
      std::memcpy(out + i, &word, 8);
    }
    for (; i < n; ++i) out[i] = in[i] == '~' ? ' ' : in[i];
    return out + n;
  }

  // A line of a "T" or "E" record with its line end (the line end also when it is absent).
  void append_line(const Field& line) {
    const std::size_t n = line ? line->size() : 0;
    if (text_length_ + n + 2 > kTextLimit) {
      dropped_ = true;
      return;
    }
    char* out = collected_.get() + text_length_;
    if (n > 0) std::memcpy(out, line->data(), n);
    out[n] = '\r';
    out[n + 1] = '\n';
    out[n + 2] = '\0';
    text_length_ += n + 2;
  }

  // Stores the collected text under its key (text_saver.h).
  Status write_pending_text() {
    if (!text_pending_) return {};
    text_pending_ = false;
    owner_checked_ = false;
    const std::size_t length = text_length_;
    text_length_ = 0;
    Status s = saver_.save(text_key_, collected_.get(), length);
    collected_[0] = '\0';
    return s;
  }

  ArticleStore& articles_;
  TextStore& texts_;
  DiscountGroups discounts_;
  Host& host_;
  const bool show_;
  const std::string supplier_;  // Windows-1252, at most 20 characters
  const bool create_missing_;
  const bool look_up_new_;

  // The article the last "A" record wrote, and where it stands, until its "B" record.
  ArticleRecord article_;
  bool buffered_ = false;
  std::int32_t buffered_position_ = 0;
  ArticleRecord lookup_;            // "B" records that look their article up
  ArticleRecord owner_;             // the article of a "D" record
  std::int32_t price_kind_ = 0;     // 1 gross, 2 net; carried over between "A" records
  std::int32_t last_written_ = -1;  // position of the article written last; -1: none

  // The text being collected, and what stores it.
  std::unique_ptr<char[]> collected_;
  TextSaver saver_;
  TextKey text_key_;
  bool text_pending_ = false;
  std::size_t text_length_ = 0;
  char last_text_code_ = '\0';
  bool owner_checked_ = false;  // mark_text_owner ran for the pending long text
  bool dropped_ = false;        // the current record had lines that did not fit

  Status failure_;
};

}  // namespace

Status import_articles(StoreSet& stores, Host& host, ImportState& state,
                       std::int16_t& data_currency, const std::string& path,
                       const ArticleImportOptions& options) {
  state.result_code = kResultFinished;
  StoreBatch articles(stores.articles().keyed(), StoreBatch::Use::changes);
  StoreBatch texts(stores.texts().keyed(), StoreBatch::Use::changes);
  StoreBatch discounts(stores.discounts().keyed(), StoreBatch::Use::lookups);
  Status s = begin_batches({&texts, &articles, &discounts});
  if (!s.ok()) return end_import(host, state, s, {&texts, &articles, &discounts});

  ArticleHandler handler(stores, host, options);
  state.first_file = true;
  RecordReader reader(stores.env(), host, state, article_import_rules(data_currency));
  reader.read_path(path, handler);
  (void)handler.finish_texts();
  // Texts before articles: an index that fails to be written then leaves at most texts
  // that no article names yet.
  return end_import(host, state, handler.failure(), {&texts, &articles, &discounts});
}

}  // namespace dn
