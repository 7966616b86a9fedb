#include "shell/clipboard_text.h"

#include "browse/long_text_view.h"
#include "browse/price_format.h"

namespace dn {
namespace {

// The amount of one price line in hundredths, before rounding to cents.
double clipboard_amount(std::int32_t price, const ArticleRecord& article,
                        const PriceSettings& settings, bool convert) {
  double v = static_cast<double>(price) * static_cast<double>(settings.markup_factor);
  if (v > 0) {
    const std::int32_t d = settings.copper_price / 100 - article.copper_base();
    const double weight = article.copper_weight();
    if (article.copper_kind() == '1') {
      v += d * weight * 0.01;
    } else if (article.copper_kind() == '2') {
      v += d * weight * 0.001;
    }
  }
  return convert ? v * settings.euro_factor : v;
}

void append_price_line(std::string& out, const char* label, std::int32_t price,
                       const ArticleRecord& article, const PriceSettings& settings, bool convert,
                       const char* currency_name) {
  const double hundredths = clipboard_amount(price, article, settings, convert);
  out += label;
  out += fixed2((hundredths + 0.005) * 0.01);
  out += ' ';
  out += currency_name;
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

  const char* currency_name = nullptr;
  bool convert = false;
  switch (settings.data_currency) {
    case currency::eur:
      currency_name = "EUR";
      break;
    case currency::dm:
    case currency::ats:
      convert = settings.show_in_euro != 0;
      currency_name = convert ? "EUR" : settings.data_currency == currency::dm ? "DM" : "ATS";
      break;
    default:
      break;  // no currency known: no price lines
  }
  if (currency_name != nullptr) {
    append_price_line(out, "Brutto ", article.gross_price(), article, settings, convert,
                      currency_name);
    append_price_line(out, " Netto ", article.net_price(), article, settings, convert,
                      currency_name);
  }

  out += long_text;
  return out;
}

std::string clipboard_text(const ArticleView& article, const PriceSettings& settings) {
  return clipboard_text(article.record, settings,
                        pane_long_text(article.text_block, article.long_text));
}

}  // namespace dn
