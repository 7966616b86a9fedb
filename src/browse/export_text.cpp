#include "browse/export_text.h"

#include <cstddef>

namespace dn {

void append_export_field(std::string& out, std::string_view field) {
  out.reserve(out.size() + field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c == '\r' && i + 1 < field.size() && field[i + 1] == '\n') {
      out += "  ";
      ++i;
    } else if (c == '.') {
      out += kExportDot;
    } else {
      out += c;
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
