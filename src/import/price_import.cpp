/*
 * Applies the prices of DATANORM "P" records to articles already in the article store.
 * import_prices holds the article and discount stores in batches and runs a RecordReader over the
 * path, and PriceHandler takes each record. For each of the three article blocks, the handler
 * finds the article by number, reads it, sets a new gross or net price through the adjustment
 * chain, and writes the record back. Discount groups are looked up through DiscountGroups, whose
 * failure stops the write.
 */
#include "import/price_import.h"

#include "import/discount_groups.h"
#include "import/import_run.h"
#include "import/net_price.h"
#include "import/record_fields.h"
#include "stores/article_store.h"
#include "stores/discount_store.h"

namespace dn {

namespace {

// Article numbers count by their first 15 characters. A record has three blocks of nine fields
// starting at field 3, so the blocks start at fields 3, 12 and 21, and PriceFields splits 29
// fields.
constexpr std::size_t kNumberChars = 15;
constexpr int kBlocks = 3;
constexpr int kBlockFields = 9;
constexpr int kFirstBlockField = 3;
constexpr int kAdjustments = 3;

// The codes in an adjustment's kind field; with code 0 the value field names a discount group.
enum AdjustmentKind : std::int32_t {
  kByDiscountGroup = 0,
  kDiscount = 1,
  kMultiplier = 2,
  kSurcharge = 3,
};

using PriceFields = RecordFields<kFirstBlockField - 1 + kBlocks * kBlockFields>;

class PriceHandler final : public RecordHandler {
 public:
  PriceHandler(StoreSet& stores, Host& host)
      : articles_(stores.articles()),
        discounts_(stores.discounts()),
        host_(host),
        show_(host.interactive()) {}

  Status on_record(const Record& record) override {
    if (record.type() != 'P') return {};
    const PriceFields f(record.text(), record.marks());
    // Only records with processing code "A" change prices.
    if (first_char(f[2]) != 'A') return {};
    for (int b = 0; b < kBlocks; ++b) {
      // A failing block ends the record at once, so its later blocks are not applied; the first
      // failure is kept for import_prices.
      Status s = apply_block(f, kFirstBlockField + b * kBlockFields);
      if (!s.ok()) {
        keep_first(failure_, s);
        return s;
      }
      // The counter is shown after every block, including blocks that were skipped.
      if (show_) host_.show_counter(Counter::updated, updated_);
    }
    return {};
  }
  // The counter counts per file.
  Status on_file_closed() override {
    updated_ = 0;
    return {};
  }

  const Status& failure() const { return failure_; }

 private:
  // The block whose article number is field b.
  Status apply_block(const PriceFields& f, int b) {
    const Field& number = f[b];
    const std::int32_t price_kind = parse_int32(f[b + 1]);
    const Field& price = f[b + 2];
    // A block with no number, price kind 0 or no price is skipped without a lookup.
    if (!number || price_kind == 0 || !price) return {};
    work_.clear();
    work_.set_text(article_field::number, first_chars(*number, kNumberChars));
    std::int32_t pos = 0;
    if (!articles_.article_find(work_, &pos)) return {};
    // The article counts once it is found. A price kind other than 1 or 2 still counts, and its
    // record is written back unchanged.
    ++updated_;
    Status s = articles_.article_read_status(&work_, pos);
    if (!s.ok()) return s;
    if (price_kind == 1) {
      new_gross_price(f, b, parse_int32(price));
    } else if (price_kind == 2) {
      new_net_price(f, b, parse_int32(price));
    }
    // A discount group that could not be read gives no price to write.
    if (!discounts_.failure().ok()) return discounts_.failure();
    return articles_.article_write(work_, &pos, false);
  }

  // Price kind 1: the price is the new gross price; adjustment 1 starts the net price from
  // it; a discount group counts only as the first adjustment; steps leave a net price of 0.
  void new_gross_price(const PriceFields& f, int b, std::int32_t gross) {
    work_.set_i32(article_field::gross_price, gross);
    // Starts from the stored net price; this only stays when position 1 holds a kind outside 0..3.
    std::int32_t net = work_.net_price();
    for (int a = 0; a < kAdjustments; ++a) {
      const Field& kind_field = f[b + 3 + 2 * a];
      const Field& value = f[b + 4 + 2 * a];
      if (!kind_field) continue;
      const std::int32_t kind = parse_int32(kind_field);
      // For example, gross 10000 with position 1 = discount 1000 sets net to 10000, and
      // apply_discount then gives 9000.
      if (a == 0 && kind >= kByDiscountGroup && kind <= kSurcharge) net = gross;
      if (kind == kByDiscountGroup) {
        // A group in position 2 or 3, or one without a value, changes nothing, even though
        // position 1 has already reset net to gross.
        if (a == 0 && value) net = net_by_group(*value, gross);
      } else if (value && net != 0) {
        net = adjust(kind, net, parse_int32(value));
      }
    }
    work_.set_i32(article_field::net_price, net);
  }

  // Price kind 2: the price is the new net price, adjusted in every position; the gross
  // price stays.
  void new_net_price(const PriceFields& f, int b, std::int32_t net) {
    for (int a = 0; a < kAdjustments; ++a) {
      const Field& kind_field = f[b + 3 + 2 * a];
      const Field& value = f[b + 4 + 2 * a];
      // Here a group may stand in any position and applies to the net price reached so far.
      if (!kind_field || !value) continue;
      const std::int32_t kind = parse_int32(kind_field);
      if (kind == kByDiscountGroup) {
        net = net_by_group(*value, net);
      } else {
        net = adjust(kind, net, parse_int32(value));
      }
    }
    work_.set_i32(article_field::net_price, net);
  }

  static std::int32_t adjust(std::int32_t kind, std::int32_t net, std::int32_t value) {
    switch (kind) {
      case kDiscount:
        return apply_discount(net, value);
      case kMultiplier:
        return apply_multiplier(net, value);
      case kSurcharge:
        return apply_surcharge(net, value);
      default:
        return net;
    }
  }

  // The article takes the discount group; a known group gives its text and the net price of
  // `base`, an unknown one leaves `base`.
  std::int32_t net_by_group(std::string_view group, std::int32_t base) {
    work_.set_text(article_field::discount_group, group);
    DiscountRecord found;
    // The lookup uses the group text as the article field stored it; the article keeps the group
    // even when it is unknown.
    if (!discounts_.find(work_.text(article_field::discount_group), &found)) return base;
    work_.set_text(article_field::discount_text, found.description());
    return net_price_by_group(base, found.kind(), found.value());
  }

  ArticleStore& articles_;
  DiscountGroups discounts_;
  Host& host_;
  const bool show_;
  ArticleRecord work_;
  long updated_ = 0;
  Status failure_;
};

}  // namespace

Status import_prices(StoreSet& stores, Host& host, ImportState& state, std::int16_t& data_currency,
                     const std::string& path) {
  state.result_code = kResultFinished;
  // Articles are rewritten in place and discount groups are only read, so neither index changes.
  StoreBatch articles(stores.articles().keyed(), StoreBatch::Use::in_place);
  StoreBatch discounts(stores.discounts().keyed(), StoreBatch::Use::lookups);
  Status s = begin_batches({&articles, &discounts});
  if (!s.ok()) return end_import(host, state, s, {&articles, &discounts});

  PriceHandler handler(stores, host);
  // With this set, the reader asks the header question only for the first file of a set.
  state.first_file = true;
  RecordReader reader(stores.env(), host, state, price_import_rules(data_currency));
  reader.read_path(path, handler);
  return end_import(host, state, handler.failure(), {&articles, &discounts});
}

}  // namespace dn
