/*
 * Builds the control texts of the article dialogs from an article read at lookup level 2 and the
 * price settings, the typing limits per control, and the price captions; the edit dialog's texts
 * are derived from fill_article_controls too.
 */
#include "browse/article_controls.h"

#include "browse/long_text_view.h"
#include "browse/price_format.h"

namespace dn {

namespace {

// A group record that was not found holds the article's code and no name.
std::string group_name(const GroupRecord& group, bool found) {
  // The found flag decides, not the record: a missing group shows an empty name instead of the
  // code the record holds.
  return found ? std::string(group.name()) : std::string();
}

}  // namespace

std::vector<ControlText> fill_article_controls(const ArticleView& article,
                                               const PriceSettings& settings) {
  const ArticleRecord& r = article.record;
  auto text = [&r](FieldSpec f) { return std::string(r.text(f)); };
  // The price unit is shown as the unsigned 16-bit number the field holds.
  const unsigned price_unit = static_cast<std::uint16_t>(r.price_unit());
  return {
      {control::article_number, text(article_field::number)},
      {control::type, text(article_field::type)},
      {control::short_text1, text(article_field::short_text1)},
      {control::short_text2, text(article_field::short_text2)},
      {control::supplier, text(article_field::supplier)},
      {control::catalogue_page, text(article_field::catalogue_page)},
      {control::discount, text(article_field::discount_text)},
      {control::ean, text(article_field::ean)},
      {control::main_group, group_name(article.main_group_record, article.main_group_found)},
      {control::product_group,
       group_name(article.product_group_record, article.product_group_found)},
      {control::long_text, pane_long_text(article.text_block, article.long_text)},
      {control::gross_price, format_price(r.gross_price(), r, settings)},
      {control::net_price, format_price(r.net_price(), r, settings)},
      {control::price_unit, std::to_string(price_unit)},
      {control::unit, text(article_field::unit)},
  };
}

std::span<const ControlLimit> article_control_limits(bool has_type_control) {
  static constexpr ControlLimit kAll[] = {
      {control::article_number, 15},
      {control::type, 40},
      {control::main_group, 20},
      {control::short_text1, 40},
      {control::short_text2, 40},
      {control::supplier, 20},
      {control::unit, 4},
      {control::catalogue_page, 8},
      {control::discount, 40},
      {control::ean, 14},
  };
  // Dialogs without the type control get only the first entry, so the article number must stay
  // first in kAll.
  return has_type_control ? std::span<const ControlLimit>(kAll)
                          : std::span<const ControlLimit>(kAll, 1);
}

PriceCaptions price_captions(const PriceSettings& settings, const PriceCaptions& before) {
  const char* suffix = nullptr;
  // The euro display wins over the data currency: DM data shown in euro is captioned "Brutto-EUR"
  // and "Netto-EUR".
  if (settings.show_in_euro != 0 || settings.data_currency == currency::eur) {
    suffix = "EUR";
  } else if (settings.data_currency == currency::dm) {
    suffix = "DM";
  } else if (settings.data_currency == currency::ats) {
    suffix = "ATS";
  } else {
    // Any other data currency leaves the captions as the caller had them.
    return before;
  }
  return {std::string("Brutto-") + suffix, std::string("Netto-") + suffix};
}

}  // namespace dn
