#include "browse/article_controls.h"

#include <cstring>
#include <map>

#include <gtest/gtest.h>

namespace dn {
namespace {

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

  PriceSettings s;
  s.data_currency = currency::dm;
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
  EXPECT_EQ(m.at(control::gross_price), "-");
  EXPECT_EQ(m.at(control::net_price), "-");
  EXPECT_EQ(m.at(control::price_unit), "0");
  EXPECT_EQ(m.at(control::long_text), " ");
  EXPECT_EQ(m.at(control::article_number), "");

  // Groups the product-group store does not hold show no name.
  ArticleView unknown_group;
  unknown_group.main_group_record.set_name("nur der Code");
  EXPECT_EQ(as_map(fill_article_controls(unknown_group, PriceSettings{})).at(control::main_group),
            "");

  // The price unit is shown unsigned, as the field's 16 bits read.
  ArticleView odd;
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
  const auto limits = [](bool has_type) {
    std::map<int, int> m;
    for (const ControlLimit& l : article_control_limits(has_type)) m[l.control] = l.max_chars;
    return m;
  };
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

// The bytes of a field of a record, up to its width (NULs included), for exact checks.
std::string field_bytes(const ArticleRecord& r, FieldSpec f) {
  return std::string(r.bytes.data() + f.offset, f.width);
}
std::string padded(std::string s, std::size_t width) {
  s.resize(width, '\0');
  return s;
}

TEST(ArticleControls, ReadingEntriesCutsEachFieldToItsWidth) {
  const std::string long_text(60, 'x');
  const ArticleRecord r = read_article_controls({
      {1128, "4711-ABCDEFGHIJKLMN"},  // 19 characters: 15 kept
      {1104, long_text},
      {1105,
       "Gr\xFC"
       "n"},  // Windows-1252 as it comes
      {1106, long_text},
      {1101, long_text},
      {2150, "Meter"},
      {1113, "S. 123456"},
      {1103, "R12345"},  // the discount group, 4 kept
      {1112, "12,5"},
      {1114, "-"},
      {1120, "5000"},
      {1108, "2000000000008"},  // the EAN is no entry of these dialogs
      {1100, "Elektro"},
  });
  EXPECT_EQ(field_bytes(r, article_field::number), padded("4711-ABCDEFGHIJ", 16));
  EXPECT_EQ(field_bytes(r, article_field::type), padded(std::string(40, 'x'), 41));
  EXPECT_EQ(r.text(article_field::short_text1),
            "Gr\xFC"
            "n");
  EXPECT_EQ(field_bytes(r, article_field::short_text2), padded(std::string(40, 'x'), 41));
  EXPECT_EQ(field_bytes(r, article_field::supplier), padded(std::string(20, 'x'), 21));
  EXPECT_EQ(field_bytes(r, article_field::unit), padded("Mete", 5));
  EXPECT_EQ(field_bytes(r, article_field::catalogue_page), padded("S. 12345", 9));
  EXPECT_EQ(field_bytes(r, article_field::discount_group), padded("R123", 5));
  EXPECT_EQ(r.gross_price(), 1250);
  EXPECT_EQ(r.net_price(), 0);
  EXPECT_EQ(r.price_unit(), 1000);

  // Everything else is zero: the record above less the fields the entries fill.
  ArticleRecord rest = r;
  for (FieldSpec f : {article_field::number, article_field::type, article_field::short_text1,
                      article_field::short_text2, article_field::supplier, article_field::unit,
                      article_field::catalogue_page, article_field::discount_group}) {
    std::memset(rest.bytes.data() + f.offset, 0, f.width);
  }
  rest.set_i32(article_field::gross_price, 0);
  rest.set_i16(article_field::price_unit, 0);
  EXPECT_EQ(rest, ArticleRecord{});

  // No entries at all: empty texts, prices 0, the price unit at its floor of 1.
  const ArticleRecord none = read_article_controls({});
  EXPECT_EQ(none.number(), "");
  EXPECT_EQ(none.gross_price(), 0);
  EXPECT_EQ(none.price_unit(), 1);
}

TEST(ArticleControls, TypedTextIsStoredInWindows1252OrRefused) {
  std::vector<ControlText> ansi = {{1, "untouched"}};
  int refused = 0;
  std::string message;
  ASSERT_TRUE(encode_typed_controls({{1128, "A-1"}, {1105, "K\u00fchlschrank \u20ac 5"}}, &ansi,
                                    &refused, &message));
  ASSERT_EQ(ansi.size(), 2u);
  EXPECT_EQ(ansi[0].control, 1128);
  EXPECT_EQ(ansi[1].control, 1105);
  EXPECT_EQ(ansi[1].text, "K\xFChlschrank \x80 5");
  EXPECT_EQ(refused, 0);

  // The Polish l with stroke in the second field: nothing is taken, the field is named
  // and the sentence names the character.
  ASSERT_FALSE(encode_typed_controls(
      {{1128, "A-1"}, {1106, "\u0141\u00f3d\u017a"}, {1101, "\u2192"}}, &ansi, &refused, &message));
  EXPECT_EQ(ansi.size(), 2u);
  EXPECT_EQ(ansi[1].text, "K\xFChlschrank \x80 5");
  EXPECT_EQ(refused, 1106);
  EXPECT_EQ(message,
            "Das Zeichen \u201e\u0141\u201c gibt es im Zeichensatz der Artikeldaten "
            "(Windows-1252) nicht. Bitte geben Sie den Text ohne dieses Zeichen ein.");
}

}  // namespace
}  // namespace dn
