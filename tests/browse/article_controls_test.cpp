/*
 * Checks the pure mapping from an ArticleView and PriceSettings to control texts and typing
 * limits, with no stores involved. fill_article_controls yields one text per control id.
 * price_captions picks the price captions from the currency settings, keeping the old ones when no
 * known currency applies. article_control_limits gives the maximum entry lengths, and how many
 * controls get one depends on has_type.
 */
#include "browse/article_controls.h"

#include <map>

#include <gtest/gtest.h>

namespace dn {
namespace {

// Keys the texts by control id. emplace refuses a second entry for the same id, so a control
// filled twice fails the test instead of quietly keeping one of its texts.
std::map<int, std::string> as_map(const std::vector<ControlText>& texts) {
  std::map<int, std::string> m;
  for (const ControlText& t : texts) {
    EXPECT_TRUE(m.emplace(t.control, t.text).second) << "control " << t.control << " twice";
  }
  return m;
}

TEST(ArticleControls, EveryFieldGoesToItsControl) {
  ArticleView a;
  ArticleRecord& r = a.record;
  r.set_text(article_field::number, "4711");
  r.set_text(article_field::type, "NYM-J 3x1,5");
  r.set_text(article_field::short_text1, "Kabel");
  r.set_text(article_field::short_text2,
             "grau \xDC"
             "berlang");  // Windows-1252 stays as is
  r.set_text(article_field::supplier, "Gro\xDFhandel");
  r.set_text(article_field::catalogue_page, "S. 12");
  r.set_text(article_field::discount_group, "R1");
  r.set_text(article_field::discount_text, "Kabelrabatt");
  r.set_text(article_field::ean, "2000000000008");
  r.set_text(article_field::unit, "m");
  r.set_i16(article_field::price_unit, 100);
  r.set_i32(article_field::gross_price, 12345);
  r.set_i32(article_field::net_price, 0);
  a.main_group_record.set_name("Elektro");
  a.main_group_found = true;
  a.product_group_record.set_name("Leitungen");
  a.product_group_found = true;
  a.text_block = "Baustein\r\n";
  a.long_text = "Zeile 2";

  // Only the data currency is set. The gross price of 12345 hundredths is expected as 123.45, and
  // the zero net price as "-".
  PriceSettings s;
  s.data_currency = currency::dm;
  // Compared as a whole map, so any missing or extra control fails. The text block and the long
  // text arrive joined in one control, block first.
  const std::map<int, std::string> expected = {
      {1128, "4711"},
      {1104, "NYM-J 3x1,5"},
      {1105, "Kabel"},
      {1106,
       "grau \xDC"
       "berlang"},
      {1101, "Gro\xDFhandel"},
      {1113, "S. 12"},
      {1103, "Kabelrabatt"},  // the text of the discount group, not its code
      {1108, "2000000000008"},
      {1100, "Elektro"},
      {1107, "Leitungen"},
      {2139, "Baustein\r\nZeile 2"},
      {1112, "123.45"},
      {1114, "-"},
      {1120, "100"},
      {2150, "m"},
  };
  EXPECT_EQ(as_map(fill_article_controls(a, s)), expected);
}

TEST(ArticleControls, ZeroRecordAndOddPriceUnits) {
  ArticleView empty;
  const auto m = as_map(fill_article_controls(empty, PriceSettings{}));
  // An all-zero record gives "-" for both prices and "0" for the price unit. The long text is a
  // single blank, the pane's form for an empty block and an empty own text.
  EXPECT_EQ(m.at(control::gross_price), "-");
  EXPECT_EQ(m.at(control::net_price), "-");
  EXPECT_EQ(m.at(control::price_unit), "0");
  EXPECT_EQ(m.at(control::long_text), " ");
  EXPECT_EQ(m.at(control::article_number), "");

  // Groups the product-group store does not hold show no name.
  ArticleView unknown_group;
  // The name is set but main_group_found stays false, and nothing is shown: the found flag
  // decides, not the name.
  unknown_group.main_group_record.set_name("nur der Code");
  EXPECT_EQ(as_map(fill_article_controls(unknown_group, PriceSettings{})).at(control::main_group),
            "");

  // The price unit is shown unsigned, as the field's 16 bits read.
  ArticleView odd;
  // -1 in the signed 16-bit field has every bit set, read unsigned as 65535.
  odd.record.set_i16(article_field::price_unit, -1);
  EXPECT_EQ(as_map(fill_article_controls(odd, PriceSettings{})).at(control::price_unit), "65535");
}

TEST(ArticleControls, PriceCaptionsFollowTheSettings) {
  struct Case {
    std::int16_t data_currency;
    std::int32_t show_in_euro;
    const char* gross;
    const char* net;
  };
  // Captions already on screen; cases without a known currency and without euro display must
  // return them unchanged.
  const PriceCaptions before{"Brutto-ATS", "Netto-ATS"};
  const Case cases[] = {
      {currency::dm, 0, "Brutto-DM", "Netto-DM"},
      {currency::ats, 0, "Brutto-ATS", "Netto-ATS"},
      {currency::eur, 0, "Brutto-EUR", "Netto-EUR"},
      {currency::dm, 1, "Brutto-EUR", "Netto-EUR"},
      {currency::ats, 1, "Brutto-EUR", "Netto-EUR"},
      {currency::none, 1, "Brutto-EUR", "Netto-EUR"},
      {currency::none, 0, "Brutto-ATS", "Netto-ATS"},  // no currency: the captions stay
      {7, 0, "Brutto-ATS", "Netto-ATS"},
  };
  // Fresh PriceSettings per case, so only the two fields under test differ from the defaults.
  for (const Case& c : cases) {
    PriceSettings s;
    s.data_currency = c.data_currency;
    s.show_in_euro = c.show_in_euro;
    const PriceCaptions got = price_captions(s, before);
    EXPECT_EQ(got.gross, c.gross) << c.data_currency << "/" << c.show_in_euro;
    EXPECT_EQ(got.net, c.net) << c.data_currency << "/" << c.show_in_euro;
  }
  EXPECT_EQ(PriceCaptions{}, (PriceCaptions{"Brutto-DM", "Netto-DM"}));  // the template's texts
}

TEST(ArticleControls, TypingLimits) {
  // Collects control id to max_chars; a control listed twice would keep its last limit.
  const auto limits = [](bool has_type) {
    std::map<int, int> m;
    for (const ControlLimit& l : article_control_limits(has_type)) m[l.control] = l.max_chars;
    return m;
  };
  // Without has_type only one control is limited, to 15 characters.
  EXPECT_EQ(limits(false), (std::map<int, int>{{1128, 15}}));
  EXPECT_EQ(limits(true), (std::map<int, int>{{1128, 15},
                                              {1104, 40},
                                              {1100, 20},
                                              {1105, 40},
                                              {1106, 40},
                                              {1101, 20},
                                              {2150, 4},
                                              {1113, 8},
                                              {1103, 40},
                                              {1108, 14}}));
}

}  // namespace
}  // namespace dn
