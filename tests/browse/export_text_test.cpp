/*
 * Checks the export text helpers: clean_export_field rewrites full stops and CR LF pairs in a
 * field, append_export_field adds the cleaned text behind a line, and export_header_line gives the
 * column titles.
 */
#include "browse/export_text.h"

#include <string>

#include <gtest/gtest.h>

namespace dn {
namespace {

TEST(CleanExportField, Table) {
  struct Case {
    std::string field;
    std::string expected;
  };
  // Every full stop becomes one fixed byte and every CR LF pair two blanks; a lone CR or LF, a tab
  // and the empty string pass unchanged.
  const Case cases[] = {
      {"M\xFCller GmbH & Co. KG", "M\xFCller GmbH & Co\xB7 KG"},
      {"3x1,5\r\nNYM", "3x1,5  NYM"},
      {"a.\r\n.b",
       "a\xB7  \xB7"
       "b"},
      {"\r\r\n\n", "\r  \n"},  // only a CR LF pair is a line break
      {"lone\rcr lone\nlf", "lone\rcr lone\nlf"},
      {"tab\tstays", "tab\tstays"},
      {"...", "\xB7\xB7\xB7"},
      {"ends with CR\r", "ends with CR\r"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clean_export_field(c.field), c.expected) << c.field;
  }
}

TEST(CleanExportField, AppendsBehindWhatIsThere) {
  std::string line = "4711\t";
  append_export_field(line, "Co. KG");
  EXPECT_EQ(line, "4711\tCo\xB7 KG");
}

TEST(ExportHeaderLine, Bytes) {
  // The titles undergo the same full-stop rewrite; the line ends in a tab before CR LF.
  EXPECT_EQ(export_header_line(),
            "Artikelnummer\tBezeichnung\tCode Hauptwarengr\xB7\tHauptwarengr\xB7\t"
            "Code Warengr\xB7\tWarengr\xB7\tText1\tText2\tEAN-Nr\xB7\tLieferant\tBruttopreis\t"
            "Nettopreis\tPreiseinheit\tVerpackungseinheit\tKatalogseite\tLangtext\t\r\n");
}

}  // namespace
}  // namespace dn
