/*
 * Builds DATANORM input as strings: a fixed-width "V" header, and article files with an A, a B and
 * a D line per numbered article, each ending in CR LF.
 */
#include "support/datanorm_input.h"

namespace dn::test {

std::string pad(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

std::string header_line(std::string_view version_and_currency, std::string_view line_end,
                        std::string_view text1, std::string_view text2, std::string_view text3) {
  // The fields before the version are 8 + 40 + 40 + 35 = 123 characters long, so "04EUR" starts at
  // index 123.
  return "V 010124" + pad(std::string(text1), 40) + pad(std::string(text2), 40) +
         pad(std::string(text3), 35) + std::string(version_and_currency) + std::string(line_end);
}

std::string article_file(int first, int count, const ArticleFileStyle& style) {
  std::string file = style.header ? header_line("04EUR") : "";
  for (int n = first; n < first + count; ++n) {
    const std::string number = std::to_string(n);
    // For n = 7: with discount groups, this gives "7;R1;;;"; otherwise it gives "107;;;;", since
    // 100 + 7 % 900 = 107.
    const std::string price_and_group = style.discount_groups
                                            ? number + ";R" + std::to_string(n % 3) + ";;;"
                                            : std::to_string(100 + n % 900) + ";;;;";
    file += "A;N;" + number + ";;Artikel " + number + ";" + style.short_text2 + ";1;0;Stck;" +
            price_and_group + "\r\n";
    file += "B;N;" + number + ";Typ " + number + ";\r\n";
    file += "D;N;" + number + ";1;F;;Langtext " + number + ";2;F;;" + style.second_long_text_line +
            ";\r\n";
  }
  return file;
}

}  // namespace dn::test
