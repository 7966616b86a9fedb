// DATANORM input lines as the import tests write them: the "V" header laid out by position,
// and article files of many numbered articles.
//
// Threads: plain functions.
#pragma once

#include <string>
#include <string_view>

namespace dn::test {

// s cut or filled with blanks to `width` characters.
std::string pad(std::string s, std::size_t width);

// The "V" header: "V", 7 characters not read, the three texts at 40, 40 and 35 characters,
// then `version_and_currency` (e.g. "04EUR", or "04" alone) and `line_end`.
std::string header_line(std::string_view version_and_currency, std::string_view line_end = "\r\n",
                        std::string_view text1 = {}, std::string_view text2 = {},
                        std::string_view text3 = {});

// How the articles of article_file look.
struct ArticleFileStyle {
  bool header = true;  // the file starts with a header for DATANORM 4.0 in EUR
  // Short text 2 of every article, and the second line of its long text.
  std::string short_text2 = "zweite Zeile";
  std::string second_long_text_line = "noch eine Zeile";
  // Article n has discount group "R" + n % 3 and gross price n; else no discount group and
  // gross price 100 + n % 900.
  bool discount_groups = false;
};

// An article file of `count` new articles from number `first` on ("Artikel n"), each with
// supplementary data (type "Typ n") and an own long text of two lines ("Langtext n" and the
// style's second line). CR LF line ends.
std::string article_file(int first, int count, const ArticleFileStyle& style = {});

}  // namespace dn::test
