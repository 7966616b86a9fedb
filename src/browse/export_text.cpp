/*
 * Cleans text for the TAB-separated export, and builds the header line by the same cleaning.
 */
#include "browse/export_text.h"

#include <cstddef>

namespace dn {

void append_export_field(std::string& out, std::string_view field) {
  // Runs without CR or "." are copied whole.
  std::size_t i = 0;
  while (i < field.size()) {
    // Each pass copies one run, then handles the character that stopped it: e.g. "a.b\r\nc"
    // becomes a, kExportDot, b, two blanks, c.
    std::size_t j = i;
    while (j < field.size() && field[j] != '\r' && field[j] != '.') ++j;
    out.append(field.data() + i, j - i);
    if (j == field.size()) break;
    if (field[j] == '.') {
      out += kExportDot;
      i = j + 1;
    } else if (j + 1 < field.size() && field[j + 1] == '\n') {
      out += "  ";
      i = j + 2;
    } else {
      // A CR not followed by LF is copied unchanged.
      out += '\r';
      i = j + 1;
    }
  }
}

std::string clean_export_field(std::string_view field) {
  std::string out;
  append_export_field(out, field);
  return out;
}

std::string export_header_line() {
  static constexpr std::string_view kTitles =
      "Artikelnummer\tBezeichnung\tCode Hauptwarengr.\tHauptwarengr.\tCode Warengr.\t"
      "Warengr.\tText1\tText2\tEAN-Nr.\tLieferant\tBruttopreis\tNettopreis\tPreiseinheit\t"
      "Verpackungseinheit\tKatalogseite\tLangtext";
  std::string line = clean_export_field(kTitles);
  line += "\t\r\n";
  return line;
}

}  // namespace dn
