/*
 * Assembles the clipboard copy of one article: fixed header lines, then the two price lines only
 * when shown_currency names a currency, then the long text cut to kClipboardLongTextMax. The
 * ArticleView overload only builds the long-text box with pane_long_text and passes the record on.
 */
#include "shell/clipboard_text.h"

#include "browse/long_text_view.h"
#include "browse/price_format.h"

namespace dn {
namespace {

// The amount of one price line in hundredths, before rounding to cents.
double clipboard_amount(std::int32_t price, const ArticleRecord& article,
                        const PriceSettings& settings, bool convert) {
  double v = static_cast<double>(price) * static_cast<double>(settings.markup_factor);
  // The copper surcharge is added only to a positive product, so a price of 0 prints as 0.00 with
  // no surcharge.
  if (v > 0) v += copper_surcharge(article, settings.copper_price, CopperFactors::decimal);
  return convert ? v * settings.euro_factor : v;
}

void append_price_line(std::string& out, const char* label, std::int32_t price,
                       const ArticleRecord& article, const PriceSettings& settings,
                       ShownCurrency currency) {
  const double hundredths = clipboard_amount(price, article, settings, currency.converted);
  out += label;
  // clipboard_amount works in hundredths, so multiplying by 0.01 gives currency units for fixed2.
  // Example: 1995 hundredths become 19.95005 and print as 19.95.
  out += fixed2((hundredths + 0.005) * 0.01);
  out += ' ';
  out += currency.name;
  out += "\r\n";
}

}  // namespace

std::string clipboard_text(const ArticleRecord& article, const PriceSettings& settings,
                           std::string_view long_text_box) {
  const std::string_view long_text = long_text_box.substr(0, kClipboardLongTextMax);
  std::string out;
  out.reserve(300 + long_text.size());
  out += "Art.Nr.: ";
  out += article.number();
  out += "\r\n   Type: ";
  out += article.text(article_field::type);
  out += "\r\n";
  out += article.text(article_field::short_text1);
  out += ' ';
  out += article.text(article_field::short_text2);
  out += "\r\n    EAN: ";
  out += article.text(article_field::ean);
  out += "\r\n";

  const ShownCurrency currency = shown_currency(settings);
  if (!currency.name.empty()) {  // no currency known: no price lines
    append_price_line(out, "Brutto ", article.gross_price(), article, settings, currency);
    append_price_line(out, " Netto ", article.net_price(), article, settings, currency);
  }

  out += long_text;
  return out;
}

std::string clipboard_text(const ArticleView& article, const PriceSettings& settings) {
  return clipboard_text(article.record, settings,
                        pane_long_text(article.text_block, article.long_text));
}

}  // namespace dn
