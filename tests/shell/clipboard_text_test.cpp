/*
 * Checks the plain text clipboard_text builds for an article: a head of number, type, short texts
 * and EAN, then gross and net price lines in the currency the settings choose, then the long text.
 * Each test compares the whole string against kHead plus the expected tail, so any change to the
 * head's layout or its CRLF line ends breaks every case.
 */
#include "shell/clipboard_text.h"

#include <string>

#include <gtest/gtest.h>

#include "browse/price_format.h"
#include "support/price_settings_for.h"

namespace dn {
namespace {

// Every test starts from this article; its prices 12345 and 9876 are in hundredths and print as
// 123.45 and 98.76.
ArticleRecord article_4711() {
  ArticleRecord r;
  r.set_text(article_field::number, "4711");
  r.set_text(article_field::type, "ABC");
  r.set_text(article_field::short_text1, "Kabel");
  r.set_text(article_field::short_text2, "NYM");
  r.set_text(article_field::ean, "2000000000008");
  r.set_i32(article_field::gross_price, 12345);
  r.set_i32(article_field::net_price, 9876);
  return r;
}

using test::settings_for;

// Labels are padded so their colons line up, and the two short texts share one line, joined by a
// blank.
const std::string kHead =
    "Art.Nr.: 4711\r\n"
    "   Type: ABC\r\n"
    "Kabel NYM\r\n"
    "    EAN: 2000000000008\r\n";

TEST(ClipboardText, PriceLinesByCurrency) {
  struct Case {
    const char* label;
    PriceSettings settings;
    const char* price_lines;
  };
  // EUR settings with a conversion factor set anyway: the EUR case below must still print the
  // stored prices unchanged.
  PriceSettings eur_with_stray_factor = settings_for(currency::eur, 1);
  eur_with_stray_factor.euro_factor = 0.5;
  // With 0 as the second argument of settings_for the stored currency is printed as it is; with 1,
  // DM and ATS prices come out in EUR, and currency none drops both price lines.
  const Case cases[] = {
      {"DM", settings_for(currency::dm, 0), "Brutto 123.45 DM\r\n Netto 98.76 DM\r\n"},
      {"DM in euro", settings_for(currency::dm, 1), "Brutto 63.12 EUR\r\n Netto 50.50 EUR\r\n"},
      {"ATS", settings_for(currency::ats, 0), "Brutto 123.45 ATS\r\n Netto 98.76 ATS\r\n"},
      {"ATS in euro", settings_for(currency::ats, 1), "Brutto 8.97 EUR\r\n Netto 7.18 EUR\r\n"},
      {"EUR", settings_for(currency::eur, 0), "Brutto 123.45 EUR\r\n Netto 98.76 EUR\r\n"},
      {"EUR is never converted", eur_with_stray_factor,
       "Brutto 123.45 EUR\r\n Netto 98.76 EUR\r\n"},
      {"no currency: no price lines", settings_for(currency::none, 1), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clipboard_text(article_4711(), c.settings, ""), kHead + c.price_lines) << c.label;
  }
}

TEST(ClipboardText, LongTextFollowsUnchanged) {
  const std::string text = "Zeile 1\r\nZeile 2 mit \xE4 und \xDF";
  // The long text follows the price lines byte for byte, with no separator and no final line end,
  // even when it is a single blank.
  EXPECT_EQ(clipboard_text(article_4711(), settings_for(currency::none, 0), text), kHead + text);
  EXPECT_EQ(clipboard_text(article_4711(), settings_for(currency::dm, 0), " "),
            kHead + "Brutto 123.45 DM\r\n Netto 98.76 DM\r\n ");
}

// An article read with its lookups is copied with the long text as the pane's box shows it.
TEST(ClipboardText, AViewIsCopiedWithThePanesLongText) {
  // The view's text_block and long_text are joined directly; when both are empty the box shows one
  // blank.
  struct Case {
    const char* text_block;
    const char* long_text;
    const char* box;
  } cases[] = {
      {"Block\r\n", "eigen", "Block\r\neigen"},
      {"", "eigen", "eigen"},
      {"", "", " "},
  };
  for (const Case& c : cases) {
    ArticleView view;
    view.record = article_4711();
    view.text_block = c.text_block;
    view.long_text = c.long_text;
    EXPECT_EQ(clipboard_text(view, settings_for(currency::none, 0)), kHead + c.box) << c.box;
  }
}

TEST(ClipboardText, LongTextIsCutAtTheBoxLimit) {
  const std::string text(kClipboardLongTextMax + 10, 'x');
  const std::string out = clipboard_text(article_4711(), settings_for(currency::none, 0), text);
  EXPECT_EQ(out, kHead + text.substr(0, kClipboardLongTextMax));
}

TEST(ClipboardText, PriceNotAboveZeroIsANumber) {
  ArticleRecord article = article_4711();
  // A zero gross price and a negative net price still print as numbers, 0.00 and -1.00.
  article.set_i32(article_field::gross_price, 0);
  article.set_i32(article_field::net_price, -100);
  article.bytes[article_field::copper_kind] = '1';  // no surcharge on a price not above 0
  article.set_copper_weight(100.0f);
  EXPECT_EQ(clipboard_text(article, settings_for(currency::dm, 0), ""),
            kHead + "Brutto 0.00 DM\r\n Netto -1.00 DM\r\n");
}

TEST(ClipboardText, EmptyShortTextsLeaveOneBlank) {
  ArticleRecord article = article_4711();
  article.set_text(article_field::short_text1, "");
  article.set_text(article_field::short_text2, "");
  // With both short texts empty their line stays, holding a single blank.
  EXPECT_EQ(clipboard_text(article, settings_for(currency::none, 0), ""),
            "Art.Nr.: 4711\r\n   Type: ABC\r\n \r\n    EAN: 2000000000008\r\n");
}

// The pane rounds the marked-up price to a float; the clipboard keeps double precision.
TEST(ClipboardText, MarkupAndCopperInDoublePrecision) {
  ArticleRecord article = article_4711();
  // 1572864 hundredths times 1.1 is 1730150.4, which prints as 17301.50 in double while the float
  // path of format_price gives 17301.51; the net 12345 times 1.1 prints as 135.80.
  article.set_i32(article_field::gross_price, 1572864);
  article.set_i32(article_field::net_price, 12345);
  PriceSettings settings = settings_for(currency::dm, 0);
  settings.markup_factor = 1.1f;
  ASSERT_EQ(format_price(1572864, article, settings), "17301.51");
  EXPECT_EQ(clipboard_text(article, settings, ""),
            kHead + "Brutto 17301.50 DM\r\n Netto 135.80 DM\r\n");

  article.bytes[article_field::copper_kind] = '1';
  article.set_i16(article_field::copper_base, 150);
  article.set_copper_weight(100.0f);
  settings.markup_factor = 1.0f;
  // With copper base 150 and weight 100, both prices rise by the same 1.50: gross 15728.64 becomes
  // 15730.14 and net 123.45 becomes 124.95.
  settings.copper_price = 30075;  // 300.75 counts as 300
  EXPECT_EQ(clipboard_text(article, settings, ""),
            kHead + "Brutto 15730.14 DM\r\n Netto 124.95 DM\r\n");
}

}  // namespace
}  // namespace dn
