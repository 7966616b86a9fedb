#include "import/article_import.h"

#include <cstring>

#include "import/discount_groups.h"
#include "import/import_run.h"
#include "import/net_price.h"
#include "import/record_fields.h"
#include "import/text_collector.h"
#include "import/text_saver.h"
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

constexpr std::uint8_t kImportedFlags = 8;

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
        // The texts are stored behind the articles where the Env allows it; the counter of
        // texts then shows those stored so far.
        saver_(stores.texts(), stores.env().concurrent_calls()) {}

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
    collector_.reset();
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
        host_.show_message(kCaption, missing_article_text(ansi_to_utf8(lookup_.number())),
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
    return articles_.article_read_status(out, pos);
  }

  void count_articles() {
    if (show_) host_.show_counter(Counter::articles, articles_.article_last() + 1L);
  }
  void count_texts() {
    if (show_) host_.show_counter(Counter::texts, saver_.text_count());
  }

  // ---------------------------------------------------------------- text records

  Status on_text(const Record& record, char type) {
    const RecordFields<11> f(record.text(), record.marks());
    const char code = collector_.code_of(type, f);
    if (code == '\0') return {};
    const std::string_view key = first_chars(*f[3], kNumberChars);

    // Another key, or another kind of text, ends the text collected so far.
    const bool continues = collector_.continues(type, key);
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
    collector_.take_key(type, key, code);
    if (code == 'L') return {};  // deleted when the text is written

    const bool fitted = collector_.append(type, f);
    count_texts();
    if (type == 'D') count_texts();      // once for each half
    if (!fitted && show_) host_.beep();  // the text is full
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

  // Stores the collected text under its key (text_saver.h).
  Status write_pending_text() {
    if (!collector_.pending()) return {};
    owner_checked_ = false;
    return collector_.save(saver_);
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
  TextCollector collector_;
  TextSaver saver_;
  bool owner_checked_ = false;  // mark_text_owner ran for the pending long text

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
