// make_delivery: writes a synthetic DATANORM 4.0 delivery (article set, price file,
// product-group file, discount-group file) for import benchmarks and tests.
//
// The same arguments give the same bytes everywhere: every random choice comes from the
// splitmix64 generator below, never from the standard distributions. Each article draws from a
// stream of its own, keyed by its creation index, so --order only changes the order in which
// the same articles are written.
//
// Text is written in DOS code page 850, lines end with CR LF.

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "rng.h"

namespace {

namespace fs = std::filesystem;
using std::string_view;

// ------------------------------------------------------------------------------------------
// Randomness

using dn::tools::Rng;

// Derives the seed of an independent stream from a parent seed and a key.
std::uint64_t derive(std::uint64_t parent, std::uint64_t key) {
  // Seeds a generator with the parent seed mixed with the scaled key and returns its second
  // output, so each key yields a different child seed from the same parent. A key of 0 seeds with
  // the parent itself, which is the case in make_numbers for every article's first attempt.
  Rng r(parent ^ (key * 0xD1B54A32D192ED03ull));
  r.next();
  return r.next();
}

// Stream keys below the run's seed.
enum Stream : std::uint64_t {
  // Each value keys one derive() from the run's seed, so every part of the output draws from its
  // own stream. Adding draws in one part leaves the others unchanged, but renumbering a value
  // changes that part's bytes for every seed.
  kCatalogStream = 1,
  kNumberStream = 2,
  kContentStream = 3,
  kOrderStream = 4,
  kTextStream = 5,
  kHeaderStream = 6,
};

// ------------------------------------------------------------------------------------------
// Code page 850

// The few non-ASCII characters of the word lists.
struct Cp850Char {
  unsigned code_point;
  char byte;
};
constexpr Cp850Char kCp850[] = {
    {0xE4, '\x84'} /* ä */, {0xF6, '\x94'} /* ö */, {0xFC, '\x81'} /* ü */, {0xC4, '\x8E'} /* Ä */,
    {0xD6, '\x99'} /* Ö */, {0xDC, '\x9A'} /* Ü */, {0xDF, '\xE1'} /* ß */, {0xB0, '\xF8'} /* ° */,
    {0xB2, '\xFD'} /* ² */, {0xB1, '\xF1'} /* ± */, {0xD8, '\x9D'} /* Ø */, {0xB5, '\xE6'} /* µ */,
    {0xE9, '\x82'} /* é */};

// Linear search of the table above; the lists are short and each string is converted only once, in
// build_catalog.
char cp850_byte(unsigned code_point) {
  for (const Cp850Char& c : kCp850) {
    if (c.code_point == code_point) return c.byte;
  }
  // A code point missing from kCp850 stops the run instead of writing a wrong byte, so any new
  // non-ASCII character in a word list needs a table entry.
  throw std::logic_error("word list holds a character without a code page 850 byte");
}

// The word lists below are UTF-8 in the source; they hold ASCII and two-byte sequences only.
std::string cp850(string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Walks by byte: ASCII is copied, a two-byte sequence becomes one output byte, so the result is
  // never longer than the input and the reserve above is enough.
  for (std::size_t i = 0; i < utf8.size();) {
    auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Rejects three- and four-byte lead bytes, stray continuation bytes and a lead byte in the
    // last position, since only two-byte sequences are decoded.
    if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size()) {
      throw std::logic_error("word list holds a character outside the two-byte range");
    }
    // Five payload bits of the lead byte and six of the follow byte; for example 0xC3 followed by
    // 0xA4 gives (3 << 6) | 0x24 = 0xE4.
    unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
    out += cp850_byte(cp);
    i += 2;
  }
  return out;
}

// Converts a whole list in order, so indexes into the result match indexes into the source list.
std::vector<std::string> cp850_all(std::span<const string_view> list) {
  std::vector<std::string> out;
  out.reserve(list.size());
  for (string_view s : list) out.push_back(cp850(s));
  return out;
}

// ------------------------------------------------------------------------------------------
// Text templates
//
// "{a|b|c}" picks one alternative, a run of k '#' becomes a number of k digits, '@' an
// upper-case letter. Everything else is copied. Templates never produce ';', '~', '{', '|'
// or '}' in the result, so the output stays a clean field.

void append_digits(std::string& out, int digits, Rng& r) {
  // The first digit is 1..9, so a run of k '#' gives exactly k digits with no leading zero, and a
  // number like "##,#" never starts with 0.
  out += static_cast<char>('1' + r.below(9));
  for (int i = 1; i < digits; ++i) out += static_cast<char>('0' + r.below(10));
}

// Appends to out instead of replacing it, so callers either clear the target first or rely on text
// already in it, such as the item name and blank in short text 1.
void expand(std::string& out, string_view tmpl, Rng& r) {
  for (std::size_t i = 0; i < tmpl.size();) {
    char c = tmpl[i];
    if (c == '{') {
      // The alternatives end at the first '}', so braces cannot nest inside a template.
      std::size_t close = tmpl.find('}', i);
      string_view body = tmpl.substr(i + 1, close - i - 1);
      // A body with n bars has n + 1 alternatives; "{UP|AP}" has 2, and "{|ring}" has 2, the first
      // of them empty.
      int alternatives = 1 + static_cast<int>(std::count(body.begin(), body.end(), '|'));
      int chosen = static_cast<int>(r.below(static_cast<std::uint32_t>(alternatives)));
      std::size_t start = 0;
      // Skips chosen bars: for "{a|b|c}" and chosen 2, start moves past the first and then the
      // second bar and lands on "c".
      for (int k = 0; k < chosen; ++k) start = body.find('|', start) + 1;
      std::size_t end = body.find('|', start);
      // The last alternative has no bar after it, so npos takes the rest of the body.
      out += body.substr(start, end == string_view::npos ? string_view::npos : end - start);
      i = close + 1;
    } else if (c == '#') {
      // A run of '#' is consumed whole here, so "####" yields one four-digit number rather than
      // four separate draws.
      int digits = 0;
      while (i < tmpl.size() && tmpl[i] == '#') ++digits, ++i;
      append_digits(out, digits, r);
    } else if (c == '@') {
      // One upper-case letter per '@', so type templates like "@@ ###-#" give two letters, a
      // blank, three digits, a hyphen and one digit.
      out += static_cast<char>('A' + r.below(26));
      ++i;
    } else {
      // ';' would split the field; '~', '|' and '}' mean something in a stored long text.
      if (c == ';' || c == '~' || c == '|' || c == '}') {
        // Only characters outside braces and outside the '#' and '@' runs are checked here, and
        // any list entry that contains one stops the run the first time it is expanded.
        throw std::logic_error("template holds a character that must not reach a field");
      }
      out += c;
      ++i;
    }
  }
}

// Cuts s to at most max characters, at a blank where one is near the end.
void cut_text(std::string& s, std::size_t max) {
  // Text already short enough is left exactly as it is, trailing blanks included.
  if (s.size() <= max) return;
  // The search starts at index max, so a blank right after the max-th character keeps all max
  // characters.
  std::size_t blank = s.rfind(' ', max);
  // Cuts at the blank only when at least half of the allowed length survives: with max 40, a blank
  // at 35 gives 35 characters, while a last blank at 12 gives a hard cut at 40.
  if (blank != std::string::npos && blank >= max / 2) {
    s.resize(blank);
  } else {
    // A hard cut can split a word or a number; cut_text counts bytes, which equal characters only
    // because the text is already in code page 850.
    s.resize(max);
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// Fills out with count indexes below n (at most 64), all different while count <= n.
void pick_distinct(Rng& r, std::uint32_t n, std::size_t count, std::vector<std::uint32_t>& out) {
  // Writes into a caller's vector so its capacity is reused across calls, as Article::picked does.
  out.clear();
  // A fixed 64-entry pool limits n; the largest list passed here is kBlockLines with 26 entries.
  std::array<std::uint32_t, 64> pool;
  if (n == 0 || n > pool.size()) throw std::logic_error("pick_distinct needs 1 to 64 entries");
  while (out.size() < count) {
    // The pool is refilled each round, so when count exceeds n the first n picks are a permutation
    // and later rounds start over, which allows repeats only then.
    std::iota(pool.begin(), pool.begin() + n, 0u);
    for (std::uint32_t i = 0; i < n && out.size() < count; ++i) {
      // Partial Fisher–Yates step: swaps position i with one of the positions i..n-1 still unused
      // and takes it, so within one round no index comes twice.
      std::swap(pool[i], pool[i + r.below(n - i)]);
      out.push_back(pool[i]);
    }
  }
}

// Formats without locale or allocation; 24 bytes hold any 64-bit value with its sign.
void append_int(std::string& out, std::int64_t v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// Left-pads with zeros up to width and never truncates: value 7 with width 3 gives "007", value
// 1234 with width 3 gives "1234".
void append_padded(std::string& out, std::int64_t v, int width) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  for (auto n = res.ptr - buf; n < width; ++n) out += '0';
  out.append(buf, res.ptr);
}

// ------------------------------------------------------------------------------------------
// Word lists (UTF-8 here, code page 850 in the output)

struct Item {
  // Base noun of the article; short text 1 is this name, a blank, and the expanded variant.
  string_view name;
  // Written as the unit field of the A record.
  string_view unit;
  char price_unit;  // price-unit code '0'..'3'
  // The article price is drawn between price_lo and price_hi in make_article.
  int price_lo;     // cents per price unit
  int price_hi;
  string_view variant;  // template appended to the name in short text 1
};

// Cables are described here instead of by Item, and product groups of the cable category index
// this table.
struct CableType {
  string_view name;
  string_view note;  // start of short text 2
  // Single-core types get one core; others draw their core count from kCores in make_article.
  bool single_core;
  // For NYM-J, 3..9 spans "1,5" to "16" in kCrossSections; make_article narrows the upper end for
  // cables with 7 or more cores.
  int cross_lo;  // index range into kCrossSections
  int cross_hi;
};

struct CrossSection {
  string_view text;
  // Drives the cable price and copper weight; "1,5" is 150.
  int hundredths;  // mm² × 100
};

// Index order matters, as CableType ranges and the cap at index 4 for many-core cables refer to
// positions here.
constexpr CrossSection kCrossSections[] = {{"0,5", 50},  {"0,75", 75}, {"1", 100},   {"1,5", 150},
                                           {"2,5", 250}, {"4", 400},   {"6", 600},   {"10", 1000},
                                           {"16", 1600}, {"25", 2500}, {"35", 3500}, {"50", 5000}};

constexpr CableType kCableTypes[] = {
    {"NYM-J", "Mantelleitung grau", false, 3, 9},
    {"NYM-O", "Mantelleitung grau ohne Schutzleiter", false, 3, 6},
    {"NYY-J", "Erdkabel schwarz", false, 3, 11},
    {"NHXMH-J", "Mantelleitung halogenfrei", false, 3, 8},
    {"H07V-K", "Aderleitung feindrähtig", true, 3, 11},
    {"H07V-U", "Aderleitung eindrähtig", true, 3, 7},
    {"H05VV-F", "Schlauchleitung weiß", false, 1, 4},
    {"H07RN-F", "Gummischlauchleitung", false, 3, 10},
    {"YSLY-JZ", "Steuerleitung grau", false, 1, 6},
    {"LiYCY", "Datenleitung geschirmt", false, 0, 3},
    {"N2XH-J", "Sicherheitskabel halogenfrei", false, 3, 10},
};

// Appended to the cable note in short text 2, then cut to 40 characters.
constexpr string_view kCablePackages[] = {"Ring 100 m",     "Ring 50 m", "Trommel 500 m",
                                          "Trommel 1000 m", "Meterware", "Ring 25 m"};

// Entries are chosen by index through product groups, so reordering an array changes which item
// each product group refers to and thus the bytes of a run.
constexpr Item kInstallationItems[] = {
    {"Schalterdose", "Stck", '2', 2500, 9000, "{UP|HW} Ø {60|68} mm Tiefe {40|47|61} mm"},
    {"Abzweigdose", "Stck", '2', 6000, 25000, "{AP|UP} {80x80|100x100|160x130} mm IP{54|55|65}"},
    {"Geräteverbindungsdose", "Stck", '2', 9000, 30000, "HW Ø 68 mm {winddicht|Standard}"},
    {"Schuko-Steckdose", "Stck", '0', 350, 2500,
     "{UP|AP} {reinweiß|alpinweiß|anthrazit|edelstahl}"},
    {"Wechselschalter", "Stck", '0', 400, 2200, "{UP|AP} 10 A 250 V {reinweiß|alpinweiß|schwarz}"},
    {"Ausschalter", "Stck", '0', 380, 2000, "{UP|AP} 10 A {1|2|3}-polig {reinweiß|alpinweiß}"},
    {"Serienschalter", "Stck", '0', 600, 2800, "UP 10 A {reinweiß|alpinweiß|anthrazit}"},
    {"Taster", "Stck", '0', 500, 2600, "{Schließer|Wechsler} {mit|ohne} Beleuchtung"},
    {"Abdeckrahmen", "Stck", '0', 150, 1800,
     "{1|2|3|4|5}-fach {waagerecht|senkrecht} {reinweiß|edelstahl}"},
    {"Verbindungsklemme", "Pak", '0', 500, 3000,
     "{2|3|5}-Leiter {0,2-4|0,5-2,5} mm² {50|100} Stück"},
    {"Aderendhülse", "Pak", '0', 300, 1800, "{0,5|0,75|1,5|2,5|4|6} mm² {isoliert|unisoliert}"},
    {"Kabelbinder", "Pak", '0', 250, 2400, "{100|200|290|360} x {2,5|3,6|4,8} mm {schwarz|natur}"},
    {"Installationsrohr", "m", '2', 3000, 15000,
     "M{16|20|25|32|40} {grau|schwarz} {flexibel|starr}"},
    {"Kabelkanal", "m", '1', 1500, 9000, "{15x15|20x20|40x60|60x90} mm {reinweiß|grau}"},
    {"Kabelschelle", "Stck", '2', 800, 4500, "{1|2}-fach {6-10|10-14|14-18} mm {grau|weiß}"},
};

constexpr Item kLightingItems[] = {
    {"LED-Panel", "Stck", '0', 3500, 18000,
     "{300x300|600x600|300x1200} mm {25|36|40} W {3000|4000} K"},
    {"LED-Lampe", "Stck", '0', 250, 1500, "{E27|E14|GU10} {4,9|7|8,5|11} W {2700|4000} K"},
    {"Feuchtraum-Wannenleuchte", "Stck", '0', 2500, 9500, "LED {1200|1500} mm {36|48} W IP{65|66}"},
    {"Downlight", "Stck", '0', 1200, 7500, "LED Ø {90|120|170} mm {6|10|18} W {dimmbar|fest}"},
    {"Außenwandleuchte", "Stck", '0', 2800, 14000,
     "{anthrazit|edelstahl|weiß} IP{44|54} {mit|ohne} Melder"},
    {"Notleuchte", "Stck", '0', 6000, 32000, "LED {1|3|8} h Einzelbatterie {Aufputz|Einbau}"},
    {"LED-Strahler", "Stck", '0', 1800, 12000, "{10|20|30|50} W IP65 {schwarz|weiß}"},
    {"Lichtband-Tragschiene", "Stck", '0', 2500, 9000, "{1500|3000|4500} mm {5|7|11}-polig"},
    {"LED-Streifen", "m", '0', 600, 3500,
     "{12|24} V {4,8|9,6|14,4} W/m {warmweiß|neutralweiß|RGB}"},
    {"Bewegungsmelder", "Stck", '0', 1500, 8500, "{180|360}° IP{44|55} {weiß|schwarz}"},
};

constexpr Item kDistributionItems[] = {
    {"Leitungsschutzschalter", "Stck", '0', 250, 4500,
     "{B|C}{6|10|13|16|20|25|32} {1|3}-polig {6|10} kA"},
    {"FI-Schutzschalter", "Stck", '0', 2500, 18000,
     "{25|40|63} A {30|300} mA {2|4}-polig Typ {A|B}"},
    {"FI/LS-Schalter", "Stck", '0', 3500, 15000, "{B|C}{10|13|16} A 30 mA Typ {A|F}"},
    {"Hauptschalter", "Stck", '0', 1800, 9000, "{40|63|80|100} A 3-polig {grau|rot/gelb}"},
    {"Kleinverteiler", "Stck", '0', 2500, 25000,
     "{AP|UP} {1|2|3|4}-reihig {12|24|36|48} TE IP{30|65}"},
    {"Zählerschrank", "Stck", '0', 25000, 120000, "{1|2|3} Zählerplätze {1100|1250|1400} mm"},
    {"Sammelschiene", "Stck", '0', 600, 5500, "{1|3}-polig {10|16} mm² {12|57} TE"},
    {"Überspannungsschutz", "Stck", '0', 4500, 35000, "Typ {1|2|1+2} {3|4}-polig {230|400} V"},
    {"NH-Sicherungseinsatz", "Stck", '0', 350, 2500, "Gr. {00|1|2} {35|63|100|160} A gG"},
    {"Schütz", "Stck", '0', 1800, 12000, "{20|25|40} A {2|3|4} S {24|230} V AC"},
    {"Treppenlichtzeitschalter", "Stck", '0', 2200, 6500, "{1-7|1-20|0,5-30} min REG"},
};

constexpr Item kSanitaryItems[] = {
    {"Kupferrohr", "m", '0', 450, 2800,
     "{12|15|18|22|28|35|42} x {0,8|1,0|1,2|1,5} mm {Stange 5 m|Ring 25 m}"},
    {"Pressfitting Bogen 90°", "Stck", '0', 250, 2800,
     "{15|18|22|28|35} mm {Kupfer|Rotguss|Edelstahl}"},
    {"Muffe", "Stck", '0', 80, 1200, "{15|18|22|28} mm {Kupfer|Rotguss} {Löt|Press}"},
    {"T-Stück", "Stck", '0', 150, 2200, "{15|18|22|28} mm {reduziert|gleich} {Löt|Press}"},
    {"Übergangsstück", "Stck", '0', 250, 2500, "{15|18|22} mm x {1/2|3/4|1}\" {AG|IG}"},
    {"Kugelhahn", "Stck", '0', 800, 9000,
     "DN {15|20|25|32} {1/2|3/4|1|5/4}\" {Flügelgriff|Hebelgriff}"},
    {"Eckventil", "Stck", '0', 500, 3500, "{1/2|3/8}\" {verchromt|mit Filter|Keramikoberteil}"},
    {"Waschtischarmatur", "Stck", '0', 4500, 28000, "Einhebelmischer {chrom|schwarz matt}"},
    {"Spülkasten", "Stck", '0', 6000, 25000,
     "Unterputz {6/3|9/4,5} l {Frontbetätigung|Kabeltechnik}"},
    {"Geruchsverschluss", "Stck", '0', 700, 6500, "DN {32|40|50} {Röhrensiphon|Flaschensiphon}"},
    {"HT-Rohr", "Stck", '0', 150, 2500, "DN {40|50|75|110} Länge {150|250|500|1000|2000} mm"},
    {"Duschrinne", "Stck", '0', 9000, 45000, "{700|800|900|1200} mm Edelstahl {gebürstet|poliert}"},
};

constexpr Item kHeatingItems[] = {
    {"Thermostatkopf", "Stck", '0', 800, 4500,
     "{M30x1,5|M28x1,5} {Flüssigfühler|Wachsfühler} {weiß|chrom}"},
    {"Heizkörperventil", "Stck", '0', 600, 3500, "DN {10|15|20} {Eckform|Durchgang|Axial}"},
    {"Kompaktheizkörper", "Stck", '0', 6500, 45000,
     "Typ {11|21|22|33} {300|500|600|900} x {400|600|800|1000|1200|1600} mm"},
    {"Umwälzpumpe", "Stck", '0', 12000, 65000,
     "{25|32}-{40|60|80} {130|180} mm {Hocheffizienz|Standard}"},
    {"Ausdehnungsgefäß", "Stck", '0', 3500, 25000,
     "{18|25|35|50|80|140} l {1,5|2,5} bar {weiß|grau}"},
    {"Fußbodenheizungsrohr", "m", '2', 8000, 25000,
     "PE-Xa {14x2|16x2|17x2|20x2} mm Sauerstoffsperre"},
    {"Heizkreisverteiler", "Stck", '0', 12000, 65000,
     "{2|3|4|6|8|10|12} Heizkreise {Edelstahl|Messing}"},
    {"Rücklaufverschraubung", "Stck", '0', 600, 3500,
     "DN {10|15|20} {Eckform|Durchgang} {vernickelt|weiß}"},
    {"Heizungsrohr C-Stahl", "m", '0', 350, 2500, "{15|18|22|28|35|42} x {1,2|1,5} mm verzinkt"},
    {"Sicherheitsventil", "Stck", '0', 900, 4500, "{1/2|3/4|1}\" {2,5|3|6} bar Heizung"},
};

constexpr Item kFasteningItems[] = {
    {"Dübel", "Pak", '0', 250, 2500, "{5|6|8|10|12} x {25|30|40|50|60} mm {Nylon|Universal}"},
    {"Spanplattenschraube", "Pak", '0', 300, 3500,
     "{3,5|4|4,5|5|6} x {20|30|40|50|60|80} mm {verzinkt|A2}"},
    {"Sechskantschraube", "Stck", '2', 800, 9000,
     "DIN 933 M{6|8|10|12|16} x {20|30|40|60|80} {8.8 verzinkt|A2}"},
    {"Sechskantmutter", "Stck", '2', 300, 3500, "DIN 934 M{6|8|10|12|16} {verzinkt|A2|A4}"},
    {"Unterlegscheibe", "Stck", '2', 150, 2500, "DIN 125 {6,4|8,4|10,5|13} mm {verzinkt|A2}"},
    {"Rohrschelle", "Stck", '0', 90, 900,
     "{12-16|15-19|20-25|26-30|32-35} mm M8 {mit|ohne} Einlage"},
    {"Gewindestange", "Stck", '0', 150, 2500, "DIN 976 M{6|8|10|12} x 1000 mm {verzinkt|A2}"},
    {"Nagelschelle", "Pak", '0', 300, 1800, "{3-7|5-10|7-11|10-14} mm {weiß|grau} 100 Stück"},
    {"Schlagdübel", "Pak", '0', 800, 4500, "{6x40|6x60|8x60|8x80|10x100} mm 50 Stück"},
    {"Montageschiene", "m", '0', 350, 2200, "{27x18|28x30|41x21|41x41} mm {gelocht|ungelocht}"},
    {"Stahlnagel", "kg", '0', 400, 1900, "{2,2x45|2,8x65|3,1x80|3,8x100} mm blank"},
};

constexpr Item kToolItems[] = {
    {"Schraubendreher", "Stck", '0', 350, 2500,
     "{Schlitz|Kreuz PH|Kreuz PZ|Torx T}{0|1|2|3} VDE 1000 V"},
    {"Kombizange", "Stck", '0', 1500, 4500, "{160|180|200} mm VDE {verchromt|poliert}"},
    {"Seitenschneider", "Stck", '0', 1400, 4200, "{140|160|180} mm {VDE|Kraft}"},
    {"Abisolierzange", "Stck", '0', 1800, 6500,
     "{0,2-6|0,5-10|0,08-16} mm² {automatisch|Stellschraube}"},
    {"Wasserpumpenzange", "Stck", '0', 1500, 5000, "{180|250|300} mm {Druckknopf|Gleitgelenk}"},
    {"Steinbohrer", "Stck", '0', 250, 3500, "Ø {5|6|8|10|12|14} x {110|160|210|260} mm SDS-plus"},
    {"Metallsäge", "Stck", '0', 900, 3500, "300 mm mit Sägeblatt {HSS|Bimetall}"},
    {"Cuttermesser", "Stck", '0', 300, 2200, "{9|18|25} mm {Abbrechklinge|Trapezklinge}"},
    {"Spannungsprüfer", "Stck", '0', 1500, 12000, "{2-polig|1-polig} {12-690 V|100-250 V}"},
    {"Maßband", "Stck", '0', 450, 2500, "{3|5|8|10} m {Stahlband|Glasfaser} {mit|ohne} Magnet"},
    {"Wasserwaage", "Stck", '0', 1200, 8500, "{40|60|80|100|120} cm {Aluminium|magnetisch}"},
};

// One row of kCategories; its position there is the category number used throughout the catalog
// and in main-group codes.
struct Category {
  string_view name;  // used for discount-group descriptions
  string_view discount_prefix;
  // One main group per entry, in this order, so the j-th entry gets the code ending in (j + 1) *
  // 10.
  std::span<const string_view> main_groups;
  std::span<const Item> items;            // empty for cables
  std::span<const string_view> second;    // short text 2 (not for cables)
  std::span<const string_view> features;  // free long-text lines
};

constexpr string_view kCableGroups[] = {"Mantelleitungen", "Erdkabel", "Flexible Leitungen",
                                        "Aderleitungen", "Steuer- und Datenleitungen"};
constexpr string_view kInstallationGroups[] = {"Schalterprogramme", "Dosen und Gehäuse",
                                               "Klemmen und Verbinder", "Rohre und Kanäle",
                                               "Befestigung Elektro"};
constexpr string_view kLightingGroups[] = {"Innenleuchten", "Außenleuchten", "Leuchtmittel",
                                           "Notbeleuchtung", "Lichtsteuerung"};
constexpr string_view kDistributionGroups[] = {"Reiheneinbaugeräte", "Verteiler und Zählerschränke",
                                               "Sicherungen", "Schaltgeräte"};
constexpr string_view kSanitaryGroups[] = {"Rohrsysteme Kupfer", "Pressfittings", "Armaturen",
                                           "Sanitärkeramik und Zubehör", "Abwassertechnik"};
constexpr string_view kHeatingGroups[] = {"Heizkörper", "Heizungsarmaturen",
                                          "Pumpen und Ausdehnungsgefäße", "Flächenheizung"};
constexpr string_view kFasteningGroups[] = {"Dübeltechnik", "Schrauben und Muttern",
                                            "Schellen und Schienen"};
constexpr string_view kToolGroups[] = {"Handwerkzeuge", "Messen und Prüfen", "Bohren und Sägen"};

constexpr string_view kCableFeatures[] = {
    "Nennspannung {300/500 V|450/750 V|0,6/1 kV}",
    "Leitertemperatur max. {70|90} °C",
    "Biegeradius {4|6|15} x Außendurchmesser",
    "Außendurchmesser ca. ##,# mm",
    "Kupferzahl siehe Datenblatt",
    "Mantel {PVC grau|PVC schwarz|halogenfrei}",
    "für Verlegung {im Erdreich|in trockenen Räumen|auf Putz}",
    "Adern nach HD 308 S2",
    "Abgabe nur in ganzen Ringen",
    "Schnittlängen auf Anfrage"};
constexpr string_view kInstallationSecond[] = {
    "{reinweiß|alpinweiß|lichtgrau|anthrazit} {schraubenlos|Steckklemmen}",
    "Verpackungseinheit {10|20|25|50} Stück",
    "für Unterputzmontage",
    "halogenfrei, Glühdraht 850 °C",
    "{Feuchtraum|Trockenraum} IP{20|44|55}",
    "mit Tragring und Krallen",
    "Schutzart IP{20|44}, bruchfest"};
constexpr string_view kInstallationFeatures[] = {
    "Nennstrom {10|16} A, 250 V AC", "Schutzart IP{20|44|55}",         "für Leiter {1,5|2,5} mm²",
    "schraubenlose Steckklemmen",    "Abdeckrahmen separat bestellen", "Werkstoff Thermoplast",
    "bruchsicher und UV-beständig",  "mit Berührungsschutz",           "Montage mit Spreizkrallen",
    "Ø ## mm, Tiefe ## mm"};
constexpr string_view kLightingSecond[] = {
    "Lichtstrom #### lm, Ra > {80|90}",      "Lebensdauer {25000|35000|50000} h",
    "Energieeffizienzklasse {D|E|F}",        "Schutzklasse {I|II}, IP{20|44|65}",
    "{warmweiß|neutralweiß|tageslichtweiß}", "inkl. Betriebsgerät"};
constexpr string_view kLightingFeatures[] = {
    "Lichtfarbe {3000|4000|6500} K",   "Abstrahlwinkel {36|60|120}°",
    "Lebensdauer L70 {30000|50000} h", "Betriebsgerät {dimmbar|nicht dimmbar}",
    "Gehäuse Aluminium {weiß|silber}", "Abdeckung opal",
    "Leistung ## W, #### lm",          "Schutzart IP{20|44|65|66}",
    "Notlichtbetrieb {1|3} h"};
constexpr string_view kDistributionSecond[] = {"{REG|Hutschiene} {1|2|3|4} TE",
                                               "Bemessungsstrom ## A",
                                               "nach DIN VDE {0641-11|0664-10|0100-534}",
                                               "Schaltvermögen {6|10} kA",
                                               "Auslösecharakteristik {B|C}",
                                               "Einbaubreite {18|36|54|72} mm"};
constexpr string_view kDistributionFeatures[] = {"Bemessungsspannung {230|400} V AC",
                                                 "Schaltvermögen {6|10} kA",
                                                 "Klemmen für {1,5-25|1-35} mm²",
                                                 "Einbau auf Hutschiene 35 mm",
                                                 "Plombierbar",
                                                 "Zusatzkontakt anbaubar",
                                                 "Prüftaste für Funktionskontrolle",
                                                 "{1|2|3|4} TE breit"};
constexpr string_view kSanitarySecond[] = {"{Trinkwasser|Heizung} DVGW-geprüft",
                                           "für Kupfer- und Edelstahlrohre",
                                           "PN {10|16}, max. {95|110} °C",
                                           "{verchromt|Messing blank|Rotguss}",
                                           "mit Kontur{|ring}",
                                           "nach DIN EN 1254"};
constexpr string_view kSanitaryFeatures[] = {"Werkstoff {Kupfer|Rotguss|Edelstahl 1.4401}",
                                             "Dichtelement EPDM",
                                             "Betriebsdruck max. {10|16} bar",
                                             "Temperatur max. {95|110} °C",
                                             "für Trinkwasser geeignet",
                                             "Anschluss {Löt|Press|Gewinde}",
                                             "Nennweite DN {15|20|25|32}",
                                             "mit Schallschutzset"};
constexpr string_view kHeatingSecond[] = {"{weiß RAL 9016|verzinkt|vernickelt}",
                                          "max. Betriebsdruck {6|10} bar",
                                          "max. {90|110} °C",
                                          "mit Befestigungssatz",
                                          "Anschluss {1/2|3/4}\"",
                                          "für {Zweirohr|Einrohr}heizung"};
constexpr string_view kHeatingFeatures[] = {"Wärmeleistung ### W bei 75/65/20 °C",
                                            "Bauhöhe ### mm, Baulänge #### mm",
                                            "Anschluss {rechts|links|mittig} unten",
                                            "Pulverbeschichtung RAL 9016",
                                            "Prüfdruck {10|13} bar",
                                            "Energieeffizienzindex <= 0,{20|23}",
                                            "mit Entlüftungsstopfen"};
constexpr string_view kFasteningSecond[] = {
    "Inhalt {50|100|200|500} Stück", "{galvanisch verzinkt|Edelstahl A2|Edelstahl A4}",
    "für {Beton|Mauerwerk|Holz|Gipskarton}", "Großpackung", "mit Zulassung ETA"};
constexpr string_view kFasteningFeatures[] = {"Bohrlochtiefe ## mm",
                                              "Werkstoff {Stahl verzinkt|Edelstahl A2|Polyamid}",
                                              "Zulassung für {Beton|Mauerwerk}",
                                              "Festigkeitsklasse {8.8|10.9}",
                                              "Gewinde M{6|8|10|12}",
                                              "Verpackungseinheit {50|100|200} Stück"};
constexpr string_view kToolSecond[] = {"isoliert nach IEC 60900",
                                       "mit {Zweikomponenten|Kunststoff}-Griff", "Länge ### mm",
                                       "Chrom-Vanadium-Stahl", "Profiqualität"};
constexpr string_view kToolFeatures[] = {"Werkstoff Chrom-Vanadium",
                                         "Griff {rutschfest|ergonomisch}",
                                         "Länge ### mm",
                                         "Gewicht ### g",
                                         "{VDE-geprüft bis 1000 V|gehärtete Schneiden}",
                                         "Lieferung {einzeln|im Set}"};

// Index 0 must stay the cable category, as kCableCategory and the cable branches assume; the
// category at index k gets main-group codes starting with k + 1.
constexpr std::array kCategories = {
    Category{"Kabel und Leitungen", "K", kCableGroups, {}, {}, kCableFeatures},
    Category{"Installationsmaterial", "I", kInstallationGroups, kInstallationItems,
             kInstallationSecond, kInstallationFeatures},
    Category{"Beleuchtung", "L", kLightingGroups, kLightingItems, kLightingSecond,
             kLightingFeatures},
    Category{"Verteilung und Schutz", "V", kDistributionGroups, kDistributionItems,
             kDistributionSecond, kDistributionFeatures},
    Category{"Sanitär", "S", kSanitaryGroups, kSanitaryItems, kSanitarySecond, kSanitaryFeatures},
    Category{"Heizung", "H", kHeatingGroups, kHeatingItems, kHeatingSecond, kHeatingFeatures},
    Category{"Befestigungstechnik", "B", kFasteningGroups, kFasteningItems, kFasteningSecond,
             kFasteningFeatures},
    Category{"Werkzeuge", "W", kToolGroups, kToolItems, kToolSecond, kToolFeatures},
};

// Mixed into an article's free long-text lines in place of one category feature, chosen in
// make_article.
constexpr string_view kGeneralFeatures[] = {
    "Lieferzeit auf Anfrage",           "Restposten, solange Vorrat reicht",
    "Ersatz für Artikel alter Bauart",  "Mindestabnahme ## Stück",
    "Preis gilt je Verpackungseinheit", "Auslaufartikel, Nachfolger auf Anfrage",
    "Größere Mengen auf Anfrage",       "Sonderfarben gegen Aufpreis"};

// Expanded into the type field of the B record for non-cable articles when that draw succeeds.
constexpr string_view kTypeTemplates[] = {"@@ ###-#",   "#@@####-#",  "@@@ ##/##",
                                          "###.###.##", "@-### @@",   "@@####",
                                          "##@@ ##",    "@@@-####-@", "#####"};

// Appended directly to product-group names, hence the leading blanks; the empty first entry leaves
// a name without qualifier.
constexpr string_view kGroupQualifiers[] = {
    "",         " Standard",         " Komfort",     " Profi",
    " Zubehör", " Sonderausführung", " Großgebinde", " Kleinmengen"};

// The first line of each T block; the remaining lines come from kBlockLines.
constexpr string_view kBlockHeadings[] = {
    "Technische Daten:",    "Hinweise zur Montage:", "Lieferumfang:",
    "Produktbeschreibung:", "Sicherheitshinweise:",  "Zubehör (separat bestellen):"};

// Up to eleven of these follow the heading in a T block, picked without repeats and cut to 70
// characters each.
constexpr string_view kBlockLines[] = {
    "Nennspannung {230|400|12|24} V AC, Frequenz 50/60 Hz",
    "Schutzart IP{20|44|54|65|67} nach DIN EN 60529",
    "Betriebstemperatur -{5|20|25} °C bis +{40|60|70} °C",
    "Prüfzeichen VDE, CE-konform, RoHS-konform",
    "Abmessungen (B x H x T): ### x ### x ## mm",
    "Werkstoff: Polycarbonat, halogenfrei, schlagfest",
    "Farbe ähnlich RAL {9010|9016|7035|7016}",
    "Lieferung ohne Befestigungsmaterial",
    "Montage und Anschluss nur durch eine Elektrofachkraft",
    "Gewährleistung {2|3|5} Jahre ab Kaufdatum",
    "Für den Einsatz in Innenräumen und geschützten Außenbereichen",
    "Verpackungseinheit: ## Stück im Karton",
    "Geprüft nach DIN EN 60669-1 und DIN VDE 0620",
    "Gewicht #,## kg, Versandmaß ### x ### x ### mm",
    "Maßtoleranz ± 0,5 mm, Oberflächengüte nach Werknorm",
    "Druckstufe PN {10|16|25}, Prüfdruck {15|24|38} bar",
    "Trinkwasserzulassung nach DVGW-Arbeitsblatt W 534",
    "Zulässige Betriebstemperatur max. {95|110} °C",
    "Oberfläche galvanisch verzinkt, Schichtdicke ca. ## µm",
    "Schrauben aus Edelstahl A2 liegen bei",
    "Anschluss über Schraubklemmen bis {2,5|4|6} mm²",
    "Lebensdauer {25000|50000} Stunden bei 25 °C Umgebung",
    "Lichtstrom #### lm, Farbwiedergabe Ra > {80|90}",
    "Technische Änderungen und Irrtümer vorbehalten",
    "Bei Außenmontage Kondenswasserablauf beachten",
    "Die Angaben gelten für eine Umgebungstemperatur von 20 °C",
};

// Insert-text lines: a run of '$' takes a number, a run of '&' a word (written as '$').
constexpr string_view kInsertLines[] = {
    "Länge $$$$ mm, Breite $$$ mm",
    "Farbe: &&&&&&&&&&&&",
    "Querschnitt $$$$ mm², Adernzahl $$",
    "Nennstrom $$$ A, Polzahl $",
    "Anschlussgewinde $$$ Zoll",
    "Ausführung: &&&&&&&&&&&&&&&",
    "Kabellänge $$$$ m auf Trommel",
    "Schutzart IP$$, Schlagfestigkeit IK$$",
    "Werkstoff &&&&&&&&&&, Oberfläche &&&&&&&&&&",
    "Einbautiefe $$$ mm",
};

// Values for '&' fields; a word longer than its field is cut to the field length.
constexpr string_view kInsertWords[] = {
    "weiß",   "grau", "schwarz", "Edelstahl", "Messing", "verzinkt",  "anthrazit",
    "Kupfer", "rot",  "blau",    "Aluminium", "Rotguss", "Sonderlack"};

// One is chosen per run for the supplier field of every header, padded or cut to 40 characters.
constexpr string_view kSuppliers[] = {
    "Elektro-Großhandel Müller & Söhne GmbH", "Haustechnik Süd Großhandels-KG",
    "Bäder- und Wärmezentrum Nord GmbH", "Installationsbedarf Krüger OHG",
    "Westfälische Elektrogroßhandlung AG"};

// ------------------------------------------------------------------------------------------
// The catalogue: groups, discount groups and text blocks of one delivery

struct MainGroup {
  // Built as (category + 1) * 100 + (group + 1) * 10, e.g. "110" for the first cable group and
  // "830" for the third tool group.
  std::string code;  // 3 characters
  std::string name;
  int category;
};

struct ProductGroup {
  // The main-group code plus a two-digit running number, e.g. "11001"; up to ten groups per main
  // group keeps this at 5 characters.
  std::string code;  // 5 characters
  std::string name;
  // Index into Catalog::main_groups, not a code.
  int main_group;
  int item;  // index into the category's items (cable types for cables)
};

struct DiscountGroup {
  // Unique across all categories, since build_catalog checks every key drawn so far before keeping
  // one.
  std::string key;  // 1-4 characters
  int kind;         // 1 discount in hundredths of a percent, 2 multiplier in thousandths
  int value;
  std::string text;
  bool padded;  // written with trailing blanks in the discount-group file
};

struct InsertField {
  // Number of '$' characters in the stored line, i.e. the byte length of the run after conversion
  // to code page 850.
  int length;
  // True for a run that was '&', whose value is a word instead of a number.
  bool word;
};

struct InsertBlock {
  // Six digits from 950000 up, apart from the T block numbers.
  std::string number;
  std::vector<std::string> lines;  // with '$' runs
  // One entry per run in the order the runs appear across all lines, matching the order
  // make_insert_values writes the values.
  std::vector<InsertField> fields;
};

// Everything an article can refer to, converted to code page 850 once.
struct Catalog {
  // All categories together; ProductGroup::main_group indexes this vector.
  std::vector<MainGroup> main_groups;
  // Articles pick uniformly from this flat list, so a category's share of articles follows its
  // number of product groups.
  std::vector<ProductGroup> product_groups;
  // Every category's groups in one vector; category_discounts holds the indexes per category.
  std::vector<DiscountGroup> discount_groups;
  std::vector<std::vector<int>> category_discounts;  // discount-group indexes per category
  std::vector<std::string> block_numbers;            // text blocks "T"
  std::vector<InsertBlock> insert_blocks;            // insert texts "E"

  // Code page 850 copies of the word lists.
  std::vector<std::vector<std::string>> item_variants;  // per category, per item
  // Per category, per item; indexed like item_variants. For cables the inner vector is empty and
  // cable_names is used instead.
  std::vector<std::vector<std::string>> item_names;
  // Short-text-2 templates per category, empty for cables.
  std::vector<std::vector<std::string>> second;
  std::vector<std::vector<std::string>> features;
  std::vector<std::string> general_features;
  std::vector<std::string> cable_names;
  std::vector<std::string> cable_notes;
  std::vector<std::string> cable_packages;
  std::vector<std::string> type_templates;
  std::vector<std::string> block_headings;
  std::vector<std::string> block_lines;
  std::vector<std::string> insert_words;
};

// Position of the cable entry in kCategories.
constexpr int kCableCategory = 0;

// Takes a pointer to a member so one loop can convert any of the string fields of an item list.
std::vector<std::string> item_field(std::span<const Item> items, string_view Item::*member) {
  std::vector<std::string> out;
  for (const Item& item : items) out.push_back(cp850(item.*member));
  return out;
}

// Draws every catalogue decision from one stream in a fixed order, so the catalogue depends only
// on the seed and, through the text-block counts, on the article count.
Catalog build_catalog(std::uint64_t seed, std::uint64_t articles) {
  Rng r(derive(seed, kCatalogStream));
  Catalog c;

  // Converts all word lists once, so per-article code only copies converted strings.
  for (const Category& cat : kCategories) {
    c.item_variants.push_back(item_field(cat.items, &Item::variant));
    c.item_names.push_back(item_field(cat.items, &Item::name));
    c.second.push_back(cp850_all(cat.second));
    c.features.push_back(cp850_all(cat.features));
  }
  c.general_features = cp850_all(kGeneralFeatures);
  for (const CableType& t : kCableTypes) {
    c.cable_names.push_back(cp850(t.name));
    c.cable_notes.push_back(cp850(t.note));
  }
  c.cable_packages = cp850_all(kCablePackages);
  c.type_templates = cp850_all(kTypeTemplates);
  c.block_headings = cp850_all(kBlockHeadings);
  c.block_lines = cp850_all(kBlockLines);
  c.insert_words = cp850_all(kInsertWords);

  // Main groups "110", "120", ... per category; 3 to 10 product groups each, every one tied
  // to one item of the category.
  for (int k = 0; k < static_cast<int>(kCategories.size()); ++k) {
    const Category& cat = kCategories[k];
    // Cable product groups index kCableTypes instead of Category::items, which is empty for
    // cables.
    int item_count = k == kCableCategory ? static_cast<int>(std::size(kCableTypes))
                                         : static_cast<int>(cat.items.size());
    for (std::size_t j = 0; j < cat.main_groups.size(); ++j) {
      MainGroup mg;
      mg.code = std::to_string((k + 1) * 100 + static_cast<int>(j + 1) * 10);
      mg.name = cp850(cat.main_groups[j]);
      mg.category = k;
      int mg_index = static_cast<int>(c.main_groups.size());
      c.main_groups.push_back(mg);
      // Each main group gets its own number of product groups, drawn in turn with each group's
      // item.
      int groups = r.range(3, 10);
      for (int g = 0; g < groups; ++g) {
        ProductGroup pg;
        pg.code = c.main_groups[mg_index].code;
        // The running number is two digits, so group 1 of main group "110" becomes "11001".
        append_padded(pg.code, g + 1, 2);
        pg.main_group = mg_index;
        // The item is drawn independently per product group, so two groups of one main group can
        // name the same item.
        pg.item = static_cast<int>(r.below(static_cast<std::uint32_t>(item_count)));
        if (k == kCableCategory) {
          // "NYM-J Mantelleitung": the type and the first word of its description.
          const std::string& note = c.cable_notes[pg.item];
          pg.name = c.cable_names[pg.item] + " " + note.substr(0, note.find(' '));
        } else {
          pg.name = c.item_names[k][pg.item];
        }
        // The qualifier is converted here since kGroupQualifiers is not part of the lists
        // converted above.
        pg.name += cp850(r.pick(std::span<const string_view>(kGroupQualifiers)));
        // Cut to 40 characters for the product-group description in the S record.
        cut_text(pg.name, 40);
        c.product_groups.push_back(pg);
      }
    }
  }

  // 25 discount groups per category, keys of one to four characters.
  c.category_discounts.resize(kCategories.size());
  for (int k = 0; k < static_cast<int>(kCategories.size()); ++k) {
    // i only advances when a key is kept, so each category ends with exactly 25 discount groups
    // however many draws collide.
    for (int i = 0; i < 25;) {
      DiscountGroup d;
      // Three key shapes: a bare number of 2 to 4 digits, the category prefix and 1 to 3 digits,
      // or the prefix, a letter and two digits, e.g. "KA07".
      switch (r.below(3)) {
        case 0:
          append_int(d.key, r.range(10, 9999));
          break;
        case 1:
          d.key = kCategories[k].discount_prefix;
          append_int(d.key, r.range(1, 999));
          break;
        default:
          d.key = kCategories[k].discount_prefix;
          d.key += static_cast<char>('A' + r.below(26));
          // Zero-padded so this shape always has four characters.
          append_padded(d.key, r.range(0, 99), 2);
          break;
      }
      // Checks against every category's groups, not only this one's, so a numeric key cannot
      // appear twice in the discount-group file.
      bool taken = std::any_of(c.discount_groups.begin(), c.discount_groups.end(),
                               [&](const DiscountGroup& o) { return o.key == d.key; });
      // A collision discards the draws already made for this key and tries again, which shifts all
      // later catalogue draws.
      if (taken) continue;
      if (r.percent(75)) {
        d.kind = 1;
        d.value = r.range(20, 120) * 50;  // 10,00 % .. 60,00 %
      } else {
        d.kind = 2;
        d.value = r.range(80, 190) * 5;  // factor 0,400 .. 0,950
      }
      d.text = cp850(kCategories[k].name);
      d.text += r.percent(50) ? " Rabattgruppe " : " RG ";
      d.text += d.key;
      cut_text(d.text, 40);
      // Only keys shorter than four characters can be padded, as padding fills the key to four
      // characters.
      d.padded = d.key.size() < 4 && r.percent(30);
      c.category_discounts[k].push_back(static_cast<int>(c.discount_groups.size()));
      c.discount_groups.push_back(d);
      ++i;
    }
  }

  // Text blocks: six-digit numbers from 100000 up; insert texts from 950000 up, so that no two
  // numbers share their first ten characters.
  std::uint64_t blocks = std::clamp<std::uint64_t>(articles / 250, 20, 4000);
  // Each block gets its own 200-wide window, so numbers are strictly increasing and unique; with
  // the maximum of 4000 blocks the largest is 100000 + 3999 * 200 + 199 = 899999, below the insert
  // range.
  for (std::uint64_t i = 0; i < blocks; ++i) {
    c.block_numbers.push_back(std::to_string(100000 + i * 200 + r.below(200)));
  }
  // At least 8 and at most 400 insert texts; 1,000,000 articles would give 500 and are held to
  // 400.
  std::uint64_t inserts = std::clamp<std::uint64_t>(articles / 2000, 8, 400);
  for (std::uint64_t i = 0; i < inserts; ++i) {
    InsertBlock b;
    // 100-wide windows from 950000 keep insert numbers unique; the largest possible is 950000 +
    // 399 * 100 + 99 = 989999.
    b.number = std::to_string(950000 + i * 100 + r.below(100));
    std::vector<std::uint32_t> picked;
    // Two or four distinct lines, so each insert text has an even line count and fills whole E
    // records.
    pick_distinct(r, std::size(kInsertLines), r.percent(70) ? 2 : 4, picked);
    for (std::uint32_t line_index : picked) {
      std::string line = cp850(kInsertLines[line_index]);
      // Scans the converted line, so run lengths are in code page 850 bytes.
      for (std::size_t p = 0; p < line.size();) {
        char ch = line[p];
        if (ch != '$' && ch != '&') {
          ++p;
          continue;
        }
        std::size_t start = p;
        while (p < line.size() && line[p] == ch) line[p++] = '$';
        // "Farbe: &&&&&&&&&&&&" becomes "Farbe: " plus twelve '$' and adds the field {12, true}.
        b.fields.push_back({static_cast<int>(p - start), ch == '&'});
      }
      b.lines.push_back(std::move(line));
    }
    c.insert_blocks.push_back(std::move(b));
  }
  return c;
}

// ------------------------------------------------------------------------------------------
// Article numbers

using Number = std::array<char, 16>;  // NUL-terminated, zero-filled

// Upper case only, so that byte order equals the store's case-insensitive order. None of the
// patterns yields "ZZ" followed by a digit and nine more digits (see unknown_number).
void make_number(Rng& r, Number& out) {
  // Builds the number as text first; its length goes into a zero-filled 16-byte array below.
  std::string s;
  auto digits = [&](int n) {
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + r.below(10));
  };
  auto letters = [&](int n) {
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + r.below(26));
  };
  // One draw picks the shape; the thresholds give the shares, e.g. 30 of 100 values for plain
  // seven-digit numbers.
  std::uint32_t pattern = r.below(100);
  if (pattern < 30) {
    digits(7);
  } else if (pattern < 45) {
    digits(10);
  } else if (pattern < 60) {
    letters(2);
    digits(6);
  } else if (pattern < 70) {
    letters(3);
    s += '-';
    digits(5);
  } else if (pattern < 80) {
    digits(4);
    s += '.';
    digits(3);
    s += '.';
    digits(3);
  } else if (pattern < 90) {
    digits(1);
    letters(2);
    digits(4);
    s += '-';
    digits(1);
  } else {
    // The longest shape, 15 characters, which leaves at least one NUL in the 16-byte Number.
    letters(3);
    digits(12);
  }
  // Zero fill matters: make_numbers compares all 16 bytes, so bytes after the text must be equal
  // for equal numbers.
  out.fill(0);
  std::memcpy(out.data(), s.data(), s.size());
}

// Numbers of price-file blocks for articles the delivery does not hold.
std::string unknown_number(Rng& r) {
  // Always 12 characters, "ZZ" and ten digits; no make_number shape has that length with "ZZ" in
  // front of a digit, so these never match a delivered article.
  std::string s = "ZZ";
  append_padded(s, static_cast<std::int64_t>(r.next() % 10000000000ull), 10);
  return s;
}

// Returns the numbers by creation index and fills sorted with the indexes in ascending number
// order, which run() uses as the write order for --order sorted.
std::vector<Number> make_numbers(std::uint64_t seed, std::uint32_t count,
                                 std::vector<std::uint32_t>& sorted) {
  std::vector<Number> numbers(count);
  // Per-article redraw counter; an article's number depends only on its index and this counter,
  // not on how many articles there are.
  std::vector<std::uint16_t> attempt(count, 0);
  std::uint64_t base = derive(seed, kNumberStream);
  auto generate = [&](std::uint32_t i) {
    // Two levels of derive: the article's index selects its stream and the attempt selects a fresh
    // number within it.
    Rng r(derive(derive(base, i), attempt[i]));
    make_number(r, numbers[i]);
  };
  for (std::uint32_t i = 0; i < count; ++i) generate(i);
  sorted.resize(count);
  std::iota(sorted.begin(), sorted.end(), 0u);
  // Ties on equal bytes fall back to the index, so among equal numbers the lowest index sorts
  // first and keeps its number.
  auto less = [&](std::uint32_t a, std::uint32_t b) {
    int c = std::memcmp(numbers[a].data(), numbers[b].data(), 16);
    return c < 0 || (c == 0 && a < b);
  };
  // Sort, draw a new number for every article whose number an earlier article holds, repeat.
  for (;;) {
    // Each pass re-sorts after redraws; a triple that one pass leaves with a remaining duplicate
    // is caught by the next.
    std::sort(sorted.begin(), sorted.end(), less);
    bool again = false;
    for (std::uint32_t k = 1; k < count; ++k) {
      if (std::memcmp(numbers[sorted[k - 1]].data(), numbers[sorted[k]].data(), 16) == 0) {
        // Only the later article of an equal pair is redrawn, so earlier articles' numbers are
        // stable when later ones collide.
        ++attempt[sorted[k]];
        generate(sorted[k]);
        again = true;
      }
    }
    if (!again) break;
  }
  return numbers;
}

// ------------------------------------------------------------------------------------------
// Articles

struct Half {
  // Chosen in make_article, where the first half is more likely to be T or E than the rest.
  char kind;          // 'F' free line, 'T' text block, 'E' insert text
  std::string key;    // text number for T and E
  // For E, each value is followed by '$', as make_insert_values writes it; empty for T.
  std::string value;  // the line for F, the insert values for E
};

// Reused for every article in run(), so make_article clears or overwrites each field it fills.
struct Article {
  std::string number;
  std::string text1, text2, unit, discount_group, main_group, long_text_key;
  int price_kind = 1;
  char price_unit = '0';
  std::int64_t price = 0;
  std::string type, page, copper_kind, copper_base, copper_weight, ean, product_group;
  // Grows but never shrinks; only the first half_count entries belong to the current article.
  std::vector<Half> halves;
  std::size_t half_count = 0;
  int category = 0;
  std::size_t product_group_index = 0;
  // Holds pick_distinct results between calls so its capacity is kept.
  std::vector<std::uint32_t> picked;  // scratch
};

// Writes one value per insert field, each ended by '$', in the same order as the fields.
void make_insert_values(const Catalog& c, const InsertBlock& block, Rng& r, std::string& out) {
  out.clear();
  for (const InsertField& f : block.fields) {
    if (f.word) {
      // Copied so the word can be cut to the field length without touching the catalogue.
      std::string w = c.insert_words[r.below(static_cast<std::uint32_t>(c.insert_words.size()))];
      if (w.size() > static_cast<std::size_t>(f.length))
        w.resize(static_cast<std::size_t>(f.length));
      out += w;
    } else if (f.length >= 4 && r.percent(20)) {
      append_int(out, r.range(1, 99));
      out += ',';
      append_int(out, r.range(0, 9));
    } else {
      // Between one and min(length, 4) digits, so a one-character field such as "Polzahl $" always
      // gets exactly one digit.
      append_digits(out, r.range(1, std::min(f.length, 4)), r);
    }
    out += '$';
  }
}

// Depends only on the seed and the article index, not on the number or the write order.
void make_ean(std::uint64_t seed, std::uint32_t index, std::string& out) {
  // "40" and ten digits from a bijection of the index (the factor is prime to 10^10), then
  // the check digit.
  constexpr std::uint64_t kTen10 = 10000000000ull;
  std::uint64_t body = (static_cast<std::uint64_t>(index) * 2654435761ull + seed % kTen10) % kTen10;
  out = "40";
  append_padded(out, static_cast<std::int64_t>(body), 10);
  int sum = 0;
  // Weights 1 and 3 alternate from the first digit; for "400000000000" the sum is 4.
  for (int i = 0; i < 12; ++i) sum += (out[i] - '0') * (i % 2 == 0 ? 1 : 3);
  // The check digit makes the weighted sum a multiple of 10: a sum of 4 gives (10 - 4) % 10 = 6,
  // and a sum of 30 gives 0.
  out += static_cast<char>('0' + (10 - sum % 10) % 10);
}

// Fills a from the article's own stream; r is left positioned for the price-file decisions.
void make_article(const Catalog& c, std::uint64_t seed, std::uint32_t index, const Number& number,
                  Rng& r, Article& a) {
  // Copies up to the first NUL of the zero-filled Number.
  a.number.assign(number.data());
  // The product group decides category, main group and item for everything below.
  a.product_group_index = r.below(static_cast<std::uint32_t>(c.product_groups.size()));
  const ProductGroup& pg = c.product_groups[a.product_group_index];
  const MainGroup& mg = c.main_groups[pg.main_group];
  int k = mg.category;
  a.category = k;
  a.main_group = mg.code;
  a.product_group = pg.code;
  // Fields that only some branches fill are cleared first, since the Article object carries the
  // previous article's values.
  a.text1.clear();
  a.text2.clear();
  a.type.clear();
  a.copper_kind.clear();
  a.copper_base.clear();
  a.copper_weight.clear();

  // Every draw below comes from r in a fixed order; inserting, removing or reordering a draw
  // changes this article's later fields and its price-file entries in run(), which keep drawing
  // from the same r.
  if (k == kCableCategory) {
    const CableType& t = kCableTypes[pg.item];
    // Repeated entries weight the draw toward 3 and 5 cores.
    static constexpr int kCores[] = {2, 3, 3, 3, 4, 5, 5, 5, 7, 12};
    int cores = t.single_core ? 1 : r.pick(std::span<const int>(kCores));
    // Cables with 7 or more cores are held to index 4 ("2,5") at most.
    int hi = cores >= 7 ? std::min(t.cross_hi, 4) : t.cross_hi;
    // max() keeps the range non-empty when the cap falls below a type's lowest cross-section.
    const CrossSection& q = kCrossSections[r.range(t.cross_lo, std::max(t.cross_lo, hi))];
    // Earthed types with 3 or more cores get 'G' in the type designation, e.g. "NYM-J 3G1,5",
    // others 'x', e.g. "NYM-O 3x1,5".
    bool earth = t.name.ends_with("-J") && cores >= 3;
    a.text1 = c.cable_names[pg.item];
    a.text1 += ' ';
    append_int(a.text1, cores);
    a.text1 += 'x';
    a.text1 += q.text;
    a.text1 += " mm\xFD";  // mm²
    a.text2 = c.cable_notes[pg.item];
    a.text2 += ' ';
    a.text2 += c.cable_packages[r.below(static_cast<std::uint32_t>(c.cable_packages.size()))];
    cut_text(a.text2, 40);
    a.type = c.cable_names[pg.item];
    a.type += ' ';
    append_int(a.type, cores);
    // The B record type differs from short text 1 only in this letter and the missing " mm²".
    a.type += earth ? 'G' : 'x';
    a.type += q.text;
    a.unit = "m";
    // Cables use only the price-unit codes '2' and '3'; code '3' gets ten times the price below.
    a.price_unit = r.percent(80) ? '2' : '3';
    // E.g. 3 cores of 1,5 mm² with factor 15 gives 3 * 150 * 15 = 6750 plus a fixed part of
    // 800..3000 cents.
    a.price =
        static_cast<std::int64_t>(cores) * q.hundredths * r.range(12, 20) + r.range(800, 3000);
    // Applied before the price-kind reduction at the end, so a reduced price keeps the factor of
    // ten.
    if (a.price_unit == '3') a.price *= 10;
    a.copper_kind = r.percent(70) ? "1" : "2";
    static constexpr int kBases[] = {150, 150, 150, 100, 200};
    a.copper_base.clear();
    append_int(a.copper_base, r.pick(std::span<const int>(kBases)));
    // Copper weight in kg per km: cores × cross-section × 8.9, one decimal, decimal comma.
    std::int64_t tenths = static_cast<std::int64_t>(cores) * q.hundredths * 89 / 100;
    // With 3 x 1,5 mm² the tenths are 3 * 150 * 89 / 100 = 400, written as "40,0".
    append_int(a.copper_weight, tenths / 10);
    a.copper_weight += ',';
    append_int(a.copper_weight, tenths % 10);
  } else {
    // Items of non-cable categories are indexed by the product group's item.
    const Item& item = kCategories[k].items[pg.item];
    a.text1 = c.item_names[k][pg.item];
    a.text1 += ' ';
    // text1 already holds the name and a blank, since expand appends.
    expand(a.text1, c.item_variants[k][pg.item], r);
    cut_text(a.text1, 40);
    // text2 stays empty when this draw fails; it was cleared above.
    if (r.percent(85)) {
      const auto& second = c.second[k];
      expand(a.text2, second[r.below(static_cast<std::uint32_t>(second.size()))], r);
      cut_text(a.text2, 40);
    }
    // The type stays empty when this draw fails.
    if (r.percent(75)) {
      const auto& types = c.type_templates;
      expand(a.type, types[r.below(static_cast<std::uint32_t>(types.size()))], r);
    }
    a.unit = item.unit;
    a.price_unit = item.price_unit;
    a.price = r.range(item.price_lo, item.price_hi);
    // Rounds some prices down to a multiple of 5 cents, e.g. 2873 becomes 2870.
    if (r.percent(60)) a.price -= a.price % 5;
  }

  // Price kind 2 lowers the price to 55..80 % of the drawn one with integer division, e.g. 2500 *
  // 70 / 100 = 1750.
  a.price_kind = r.percent(92) ? 1 : 2;
  if (a.price_kind == 2) a.price = a.price * r.range(55, 80) / 100;
  const auto& discounts = c.category_discounts[k];
  // The discount group always comes from the article's own category.
  a.discount_group =
      c.discount_groups[discounts[r.below(static_cast<std::uint32_t>(discounts.size()))]].key;
  a.long_text_key.clear();
  // A long-text key refers to a T block number; the T blocks themselves are written after all
  // articles.
  if (r.percent(25)) {
    a.long_text_key = c.block_numbers[r.below(static_cast<std::uint32_t>(c.block_numbers.size()))];
  }

  a.page.clear();
  // Below 60 a four-digit page like "0123", 60..79 a prefixed page like "K-045", 80 and up no
  // page.
  std::uint32_t page_kind = r.below(100);
  if (page_kind < 60) {
    append_padded(a.page, r.range(1, 1400), 4);
  } else if (page_kind < 80) {
    a.page = kCategories[k].discount_prefix;
    a.page += '-';
    append_padded(a.page, r.range(1, 999), 3);
  }
  a.ean.clear();
  // The EAN is drawn or skipped, but its digits never come from r, so they do not depend on other
  // draws.
  if (r.percent(85)) make_ean(seed, index, a.ean);

  // Own long text for 70 % of the articles: 1 to 6 D records of two line halves each, the
  // last one sometimes with a single half.
  a.half_count = 0;
  // Roll values 0..29 give 1 record, 30..54 give 2, and so on; e.g. 57 gives 3. The weights sum to
  // 100, so at most 6 records.
  if (r.percent(70)) {
    static constexpr int kRecordWeights[] = {30, 25, 20, 12, 8, 5};
    int roll = static_cast<int>(r.below(100));
    int records = 1;
    for (int w : kRecordWeights) {
      if (roll < w) break;
      roll -= w;
      ++records;
    }
    // Three records give 6 halves, or 5 when the last record carries one half.
    std::size_t halves = static_cast<std::size_t>(records) * 2 - (r.percent(30) ? 1 : 0);
    // Only grows, so half objects and their string buffers are reused from earlier articles.
    if (a.halves.size() < halves) a.halves.resize(halves);
    a.half_count = halves;
    std::size_t free_lines = 0;
    for (std::size_t h = 0; h < halves; ++h) {
      Half& half = a.halves[h];
      half.key.clear();
      half.value.clear();
      std::uint32_t roll_kind = r.below(100);
      // The first half is T with roll values 0..11 and E with 12..17; later halves are T with 0..4
      // and E with 5..7; the rest are free lines.
      int block_share = h == 0 ? 12 : 5;
      int insert_share = h == 0 ? 6 : 3;
      if (roll_kind < static_cast<std::uint32_t>(block_share)) {
        half.kind = 'T';
        half.key = c.block_numbers[r.below(static_cast<std::uint32_t>(c.block_numbers.size()))];
      } else if (roll_kind < static_cast<std::uint32_t>(block_share + insert_share)) {
        half.kind = 'E';
        const InsertBlock& b =
            c.insert_blocks[r.below(static_cast<std::uint32_t>(c.insert_blocks.size()))];
        half.key = b.number;
        make_insert_values(c, b, r, half.value);
      } else {
        half.kind = 'F';
        ++free_lines;
      }
    }
    // Free lines from the category's list without repeats; now and then one general remark.
    pick_distinct(r, static_cast<std::uint32_t>(c.features[k].size()), free_lines, a.picked);
    // Either one free-line position takes a general remark, or general equals free_lines and no
    // position matches.
    std::size_t general = free_lines > 0 && r.percent(15) ? r.below(free_lines) : free_lines;
    std::size_t f = 0;
    for (std::size_t h = 0; h < halves; ++h) {
      Half& half = a.halves[h];
      if (half.kind != 'F') continue;
      // Position f keeps its own picked entry, so with 3 free lines and general 1 the lines use
      // picked[0], a general remark, then picked[2].
      const std::string& tmpl =
          f == general
              ? c.general_features[r.below(static_cast<std::uint32_t>(c.general_features.size()))]
              : c.features[k][a.picked[f]];
      expand(half.value, tmpl, r);
      cut_text(half.value, 40);
      ++f;
    }
  }
}

// ------------------------------------------------------------------------------------------
// Record writing

void field(std::string& out, string_view value) {
  // Every field is followed by ';', including the last one of a record.
  out += value;
  out += ';';
}

void int_field(std::string& out, std::int64_t value) {
  append_int(out, value);
  out += ';';
}

void end_line(std::string& out) {
  out += "\r\n";
}

// A;N;number;;text1;text2;kind;unitcode;unit;price;discountgroup;maingroup;longtextkey;
// B;N;number;type;;page;copperkind;copperbase;copperweight;EAN;;productgroup;
// D;N;number;line;kind;textnumber;text;line;kind;textnumber;text;
std::size_t write_article(const Article& a, std::string& out) {
  // The empty field after the number keeps the later fields at their positions.
  out += "A;N;";
  field(out, a.number);
  field(out, "");
  field(out, a.text1);
  field(out, a.text2);
  // The price-unit code is a single character and is written without conversion.
  int_field(out, a.price_kind);
  out += a.price_unit;
  out += ';';
  field(out, a.unit);
  int_field(out, a.price);
  field(out, a.discount_group);
  field(out, a.main_group);
  field(out, a.long_text_key);
  end_line(out);

  out += "B;N;";
  field(out, a.number);
  field(out, a.type);
  field(out, "");
  field(out, a.page);
  field(out, a.copper_kind);
  field(out, a.copper_base);
  field(out, a.copper_weight);
  field(out, a.ean);
  field(out, "");
  field(out, a.product_group);
  end_line(out);

  std::size_t records = 0;
  // Two halves per D record; an odd half_count leaves the last record with one half.
  for (std::size_t h = 0; h < a.half_count; h += 2) {
    out += "D;N;";
    field(out, a.number);
    for (std::size_t k = h; k < std::min(h + 2, a.half_count); ++k) {
      const Half& half = a.halves[k];
      // Half numbers run across records: 1 and 2 in the first record, 3 and 4 in the second.
      int_field(out, static_cast<std::int64_t>(k + 1));
      out += half.kind;
      out += ';';
      field(out, half.key);
      field(out, half.value);
    }
    end_line(out);
    ++records;
  }
  return records;
}

// T;N;number;;line;;text;line;;text;   (the same layout for E)
std::size_t write_text_block(char type, const std::string& number,
                             const std::vector<std::string>& lines, std::string& out) {
  std::size_t records = 0;
  // Two lines per record, numbered from 1 across the block; T blocks from run() and E blocks from
  // build_catalog both have even line counts, so every record is full.
  for (std::size_t l = 0; l < lines.size(); l += 2) {
    out += type;
    out += ";N;";
    field(out, number);
    field(out, "");
    for (std::size_t k = l; k < std::min(l + 2, lines.size()); ++k) {
      int_field(out, static_cast<std::int64_t>(k + 1));
      field(out, "");
      field(out, lines[k]);
    }
    end_line(out);
    ++records;
  }
  return records;
}

// "V" + 7 characters (blank and date DDMMYY) + three information texts of 40, 40 and 35
// characters + version "04" + currency "EUR": 128 characters.
std::string make_header(string_view supplier, string_view content, string_view date_ddmmyy,
                        string_view stand) {
  // Cuts or blank-pads to an exact width, so the header length does not depend on the texts.
  auto padded = [](string_view s, std::size_t width) {
    std::string t(s.substr(0, width));
    t.resize(width, ' ');
    return t;
  };
  // "V", a blank and the six-character date make the first 8 characters; 40 + 40 + 35 and the five
  // characters "04EUR" bring it to 128.
  std::string h = "V ";
  h += date_ddmmyy;
  h += padded(supplier, 40);
  h += padded(content, 40);
  h += padded(stand, 35);
  h += "04EUR";
  // Guards against a date of another length, which would move the version and currency columns.
  if (h.size() != 128) throw std::logic_error("header is not 128 characters long");
  h += "\r\n";
  return h;
}

// ------------------------------------------------------------------------------------------
// Output files

struct WrittenFile {
  std::string name;
  std::uint64_t bytes;
};

// Wraps a C file opened for binary writing, so CR LF and code page 850 bytes are written
// unchanged.
class OutputFile {
 public:
  explicit OutputFile(const fs::path& path) : path_(path) {
    // Opening with "wb" truncates an existing file of the same name.
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throw std::runtime_error("cannot create " + path.string());
  }
  ~OutputFile() {
    if (file_) std::fclose(file_);
  }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(string_view bytes) {
    // An empty write is skipped, so an empty string needs no valid data pointer.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      throw std::runtime_error("cannot write " + path_.string());
    }
  }
  // Reports errors that only show when buffered data is written at close; the pointer is cleared
  // first so the destructor does not close the file again.
  void close() {
    int rc = std::fclose(file_);
    file_ = nullptr;
    if (rc != 0) throw std::runtime_error("cannot write " + path_.string());
  }

 private:
  fs::path path_;
  std::FILE* file_ = nullptr;
};

// A numbered set BASE.001, BASE.002, ...: every file starts with the header, and a new file is
// begun when the next chunk would take the current one past the size limit.
class NumberedSet {
 public:
  // Nothing is opened here; the first add() or close() creates BASE.001.
  NumberedSet(fs::path dir, std::string base, std::string header, std::uint64_t max_bytes,
              bool ctrl_z)
      : dir_(std::move(dir)),
        base_(std::move(base)),
        header_(std::move(header)),
        max_bytes_(max_bytes),
        ctrl_z_(ctrl_z) {}

  // Chunks are never split, so an article's A, B and D records always land in the same file.
  void add(string_view chunk) {
    std::uint64_t reserve = ctrl_z_ ? 1 : 0;
    // A file that holds only its header always takes the next chunk, even one larger than the
    // limit, so an oversized chunk cannot open empty file after empty file.
    if (!file_ || (size_ > header_.size() && size_ + chunk.size() + reserve > max_bytes_)) {
      open_next();
    }
    buffer_ += chunk;
    size_ += chunk.size();
    // Writes in blocks of 4 MiB instead of per chunk.
    if (buffer_.size() >= kFlushBytes) flush();
  }

  void close() {
    // A set that received no chunk still gets BASE.001 with only its header.
    if (!file_) open_next();
    finish_current();
  }

  const std::vector<WrittenFile>& files() const { return files_; }

 private:
  // 4 << 20 bytes is 4 MiB.
  static constexpr std::size_t kFlushBytes = 4 << 20;

  void flush() {
    file_->write(buffer_);
    buffer_.clear();
  }

  // The Ctrl-Z byte is counted in size_, and add() keeps one byte free for it, so the byte stays
  // within the limit unless a single chunk already exceeds it.
  void finish_current() {
    if (!file_) return;
    if (ctrl_z_) {
      buffer_ += '\x1A';
      ++size_;
    }
    flush();
    file_->close();
    file_.reset();
    // The size recorded is the whole file, header included.
    files_.push_back({name_, size_});
  }

  void open_next() {
    finish_current();
    // Names have three digits; the set stops with an error rather than creating a 999th file.
    if (files_.size() >= 998) throw std::runtime_error("more than 998 files in " + base_);
    name_ = base_ + ".";
    // The first file is BASE.001, since files_ holds only finished files.
    append_padded(name_, static_cast<std::int64_t>(files_.size() + 1), 3);
    file_ = std::make_unique<OutputFile>(dir_ / name_);
    // Reserves once for a full flush block and some slack before the buffer is reused.
    buffer_.reserve(kFlushBytes + (64 << 10));
    // The buffer is empty here, as finish_current flushed it, so the new file starts with the
    // header.
    buffer_ = header_;
    size_ = header_.size();
  }

  fs::path dir_;
  std::string base_;
  std::string header_;
  std::uint64_t max_bytes_;
  bool ctrl_z_;
  std::unique_ptr<OutputFile> file_;
  std::string name_;
  std::string buffer_;
  std::uint64_t size_ = 0;
  std::vector<WrittenFile> files_;
};

// Writes a whole file at once, for the group files that are built as one string.
WrittenFile write_single(const fs::path& dir, const std::string& name, const std::string& bytes) {
  OutputFile f(dir / name);
  f.write(bytes);
  f.close();
  return {name, bytes.size()};
}

// Removes DATANORM.nnn and DATPREIS.nnn left by an earlier run, so that a smaller set is not
// read on into stale files.
void remove_stale_sets(const fs::path& dir) {
  // Only the top level of dir is scanned.
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // Matches exactly eight characters, a dot and three more, such as "DATANORM.001"; the digit
    // test below keeps "DATANORM.WRG" and "DATANORM.RAB", which run() writes over anyway.
    if (name.size() != 12 || name[8] != '.') continue;
    string_view base(name.data(), 8);
    if (base != "DATANORM" && base != "DATPREIS") continue;
    if (!std::all_of(name.begin() + 9, name.end(),
                     [](char ch) { return ch >= '0' && ch <= '9'; })) {
      continue;
    }
    fs::remove(entry.path());
  }
}

// ------------------------------------------------------------------------------------------
// Price file

struct PriceCounts {
  // lines counts P lines, blocks counts article blocks, unknown counts blocks with unknown
  // numbers, other counts K and C lines.
  std::uint64_t lines = 0, blocks = 0, unknown = 0, other = 0;
};

// Collects article blocks three to a "P;A;" line.
class PriceWriter {
 public:
  // Keeps a reference, so the set must outlive the writer.
  explicit PriceWriter(NumberedSet& set) : set_(set) {}

  // Appends one block to the pending line; three blocks complete the line and send it to the set.
  void block(string_view number, int kind, std::int64_t price,
             const std::array<std::pair<int, std::string>, 3>& adjustments) {
    // A new line starts only when none is pending.
    if (in_line_ == 0) line_ = "P;A;";
    field(line_, number);
    int_field(line_, kind);
    int_field(line_, price);
    for (const auto& [adj_kind, value] : adjustments) {
      // A negative kind marks an empty slot, written as two empty fields so every block keeps the
      // same number of fields.
      if (adj_kind < 0) {
        line_ += ";;";
      } else {
        int_field(line_, adj_kind);
        field(line_, value);
      }
    }
    ++counts_.blocks;
    // The count goes up first, so the third block ends the line.
    if (++in_line_ == 3) end();
  }

  // Ends a pending P line first, so a K or C line never lands in the middle of one.
  void other(string_view line) {
    end();
    set_.add(line);
    ++counts_.other;
  }

  // Does nothing without pending blocks, so calling it twice is harmless.
  void end() {
    if (in_line_ == 0) return;
    end_line(line_);
    set_.add(line_);
    ++counts_.lines;
    in_line_ = 0;
  }

  PriceCounts& counts() { return counts_; }

 private:
  NumberedSet& set_;
  std::string line_;
  int in_line_ = 0;
  PriceCounts counts_;
};

// Fills up to three adjustment slots; slots left at kind -1 are written as empty fields.
void price_adjustments(const Catalog& c, const Article& a, int kind, Rng& r,
                       std::array<std::pair<int, std::string>, 3>& adj) {
  // The array is reused across calls, so every slot is reset first.
  for (auto& x : adj) {
    x.first = -1;
    x.second.clear();
  }
  auto set_number = [&](int slot, int adj_kind, int value) {
    adj[slot].first = adj_kind;
    append_int(adj[slot].second, value);
  };
  if (kind == 1) {
    std::uint32_t roll = r.below(100);
    // For kind 1, roll values 0..44 give a discount-group slot, 45..69 a value of kind 1, 70..79 a
    // value of kind 2, and 80..99 no adjustment at all.
    if (roll < 45) {
      adj[0].first = 0;
      // Mostly the article's own discount group; otherwise another key of the same category.
      if (r.percent(90)) {
        adj[0].second = a.discount_group;
      } else {
        const auto& same = c.category_discounts[a.category];
        adj[0].second =
            c.discount_groups[same[r.below(static_cast<std::uint32_t>(same.size()))]].key;
      }
    } else if (roll < 70) {
      // Multiples of 50 from 500 to 4500, in the hundredths used by discount groups.
      set_number(0, 1, r.range(10, 90) * 50);
    } else if (roll < 80) {
      set_number(0, 2, r.range(90, 190) * 5);
    } else {
      // Returns before the second and third slots are drawn, so these blocks have all three slots
      // empty.
      return;
    }
    // A second slot is only drawn after a first one was set, and a third only after a second.
    if (r.percent(20)) {
      if (r.percent(50)) {
        set_number(1, 3, r.range(1, 16) * 50);
      } else {
        set_number(1, 1, r.range(1, 10) * 50);
      }
      if (r.percent(15)) set_number(2, 1, r.range(1, 6) * 50);
    }
  } else if (!r.percent(80)) {
    // Reached when percent(80) fails; kind 2 blocks otherwise have no adjustment.
    if (r.percent(50)) {
      set_number(0, 3, r.range(1, 16) * 50);
    } else {
      adj[0].first = 0;
      adj[0].second = a.discount_group;
    }
  }
}

// ------------------------------------------------------------------------------------------
// Product groups and discount groups

std::string group_file(const Catalog& c, const std::string& header,
                       const std::vector<bool>& used_product_groups, std::uint64_t& main_count,
                       std::uint64_t& product_count) {
  // The output starts with the header, so it is a complete file.
  std::string out = header;
  main_count = product_count = 0;
  // Main groups in catalogue order, each followed by its used product groups in catalogue order.
  for (std::size_t m = 0; m < c.main_groups.size(); ++m) {
    bool any = false;
    for (std::size_t p = 0; p < c.product_groups.size(); ++p) {
      if (used_product_groups[p] && c.product_groups[p].main_group == static_cast<int>(m))
        any = true;
    }
    // Main groups without any used product group are left out of the file.
    if (!any) continue;
    // S;N;main group;description;   and   S;N;main group;;product group;description;
    out += "S;N;";
    field(out, c.main_groups[m].code);
    field(out, c.main_groups[m].name);
    end_line(out);
    ++main_count;
    for (std::size_t p = 0; p < c.product_groups.size(); ++p) {
      const ProductGroup& pg = c.product_groups[p];
      if (!used_product_groups[p] || pg.main_group != static_cast<int>(m)) continue;
      out += "S;N;";
      field(out, c.main_groups[m].code);
      field(out, "");
      field(out, pg.code);
      field(out, pg.name);
      end_line(out);
      ++product_count;
    }
  }
  return out;
}

// Writes all discount groups, also those no article uses.
std::string discount_file(const Catalog& c, const std::string& header) {
  // R;N;key;kind;value;description;
  std::vector<const DiscountGroup*> groups;
  for (const DiscountGroup& d : c.discount_groups) groups.push_back(&d);
  // Sorted by key bytes before padding, so a key like "K12" sorts by its characters alone.
  std::sort(groups.begin(), groups.end(),
            [](const DiscountGroup* a, const DiscountGroup* b) { return a->key < b->key; });
  std::string out = header;
  for (const DiscountGroup* d : groups) {
    out += "R;N;";
    std::string key = d->key;
    // Trailing blanks up to four characters are added only in this file; articles and price blocks
    // carry the bare key.
    if (d->padded) key.resize(4, ' ');
    field(out, key);
    int_field(out, d->kind);
    int_field(out, d->value);
    field(out, d->text);
    end_line(out);
  }
  return out;
}

// ------------------------------------------------------------------------------------------
// Command line

struct Options {
  fs::path out;
  // Checked against 100000000, which keeps the later cast to 32 bits exact.
  std::uint64_t articles = 0;
  // Separates a missing --articles from an explicit 0.
  bool have_articles = false;
  // The default seed 1 matches the usage text.
  std::uint64_t seed = 1;
  bool shuffled = false;
  // In MiB, converted to bytes in run().
  double max_file_mb = 50;
  double price_share = 0.3;
  bool ctrl_z = false;
};

constexpr const char* kUsage =
    "usage: make_delivery --out DIR --articles N [--seed S] [--order sorted|shuffled]\n"
    "                     [--max-file-mb M] [--price-share P] [--ctrl-z]\n"
    "\n"
    "Writes a synthetic DATANORM 4.0 delivery into DIR (created if missing):\n"
    "  DATANORM.001 ...  article set: N articles (A, B, D records), text blocks (T, E)\n"
    "  DATPREIS.001 ...  price changes (P) for a share P of the articles (default 0.3)\n"
    "  DATANORM.WRG      main groups and product groups (S)\n"
    "  DATANORM.RAB      discount groups (R)\n"
    "Each file of a set holds at most M MiB (default 50) and starts with the V header.\n"
    "--order sorted (default) writes the articles by number; shuffled in random order.\n"
    "--ctrl-z ends every file of the article set with a Ctrl-Z byte.\n"
    "The same arguments always give the same bytes (default seed 1). Earlier DATANORM.nnn\n"
    "and DATPREIS.nnn files in DIR are removed.\n";

// Needs the whole text to be digits: an empty string, a sign, trailing characters or a value
// beyond 64 bits all fail.
bool parse_unsigned(const char* text, std::uint64_t& out) {
  const char* end = text + std::strlen(text);
  auto res = std::from_chars(text, end, out);
  // The ptr != text test rejects an empty argument.
  return res.ec == std::errc() && res.ptr == end && res.ptr != text;
}

bool parse_double(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  // Trailing characters make the option invalid; leading blanks are accepted by strtod.
  return end != text && *end == '\0';
}

// Returns an empty string on success, else what was wrong.
std::string parse_options(int argc, char** argv, Options& o) {
  // A repeated option takes its last value.
  for (int i = 1; i < argc; ++i) {
    string_view arg = argv[i];
    // The only option without a value.
    if (arg == "--ctrl-z") {
      o.ctrl_z = true;
      continue;
    }
    // Every other option takes the next argument as its value, even one that starts with "--".
    if (i + 1 >= argc) return std::string(arg) + " needs a value";
    const char* value = argv[++i];
    if (arg == "--out") {
      o.out = value;
    } else if (arg == "--articles") {
      if (!parse_unsigned(value, o.articles) || o.articles > 100000000) {
        return "--articles takes a number from 0 to 100000000";
      }
      o.have_articles = true;
    } else if (arg == "--seed") {
      if (!parse_unsigned(value, o.seed)) return "--seed takes an unsigned number";
    } else if (arg == "--order") {
      if (string_view(value) == "sorted") {
        o.shuffled = false;
      } else if (string_view(value) == "shuffled") {
        o.shuffled = true;
      } else {
        return "--order takes sorted or shuffled";
      }
    } else if (arg == "--max-file-mb") {
      // Written as a negated comparison so that "nan", which strtod accepts, fails as well.
      if (!parse_double(value, o.max_file_mb) || !(o.max_file_mb > 0)) {
        return "--max-file-mb takes a positive number";
      }
    } else if (arg == "--price-share") {
      // The same form rejects "nan" and keeps the share within 0..1.
      if (!parse_double(value, o.price_share) || !(o.price_share >= 0 && o.price_share <= 1)) {
        return "--price-share takes a number from 0 to 1";
      }
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  // Checked after the loop, so the options may come in any order.
  if (o.out.empty()) return "--out is missing";
  if (!o.have_articles) return "--articles is missing";
  return {};
}

// Short form DDMMYY without separators for the header date, long form DD.MM.YYYY after "Stand ".
std::string date_text(int day, int month, int year, bool long_form) {
  std::string s;
  append_padded(s, day, 2);
  if (long_form) s += '.';
  append_padded(s, month, 2);
  if (long_form) s += '.';
  append_padded(s, long_form ? year : year % 100, long_form ? 4 : 2);
  return s;
}

// Groups digits by three from the right: 1234567 becomes "1,234,567" and 999 stays "999".
std::string with_thousands(std::uint64_t v) {
  std::string digits = std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that starts a group of three counted from the end.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Runs in a fixed order: catalogue, headers, numbers and order, then per article an A/B/D chunk
// and its price blocks, then T and E blocks, then the two group files and a summary.
int run(const Options& o) {
  auto started = std::chrono::steady_clock::now();
  fs::create_directories(o.out);
  // Stale numbered files are removed before writing, so a smaller run leaves no higher-numbered
  // files of an earlier one behind.
  remove_stale_sets(o.out);

  const std::uint64_t seed = o.seed;
  const auto count = static_cast<std::uint32_t>(o.articles);
  // Built before any file is written, since every article and every group file refer to it.
  const Catalog c = build_catalog(seed, count);

  // Supplier and date come from their own stream, so every header of a run carries the same
  // values.
  Rng hr(derive(seed, kHeaderStream));
  std::string supplier = cp850(hr.pick(std::span<const string_view>(kSuppliers)));
  int day = hr.range(1, 28), month = hr.range(1, 12), year = hr.range(2021, 2025);
  std::string short_date = date_text(day, month, year, false);
  std::string stand = "Stand " + date_text(day, month, year, true);
  auto header = [&](string_view content) {
    return make_header(supplier, cp850(content), short_date, stand);
  };

  // E.g. 50 MiB gives 52,428,800 bytes; fractions are allowed, 0.5 gives 524,288.
  const auto max_bytes = static_cast<std::uint64_t>(o.max_file_mb * 1024 * 1024);
  NumberedSet articles_set(o.out, "DATANORM", header("Artikelstamm Gesamtsortiment"), max_bytes,
                           o.ctrl_z);
  // Only the article set takes --ctrl-z; the price set never ends with Ctrl-Z.
  NumberedSet prices_set(o.out, "DATPREIS", header("Preisänderungen"), max_bytes, false);
  PriceWriter prices(prices_set);

  std::vector<std::uint32_t> order;
  // order starts sorted by number; it is shuffled below when requested.
  std::vector<Number> numbers = make_numbers(seed, count, order);
  if (o.shuffled) {
    Rng r(derive(seed, kOrderStream));
    // Fisher–Yates over the sorted order from its own stream, so shuffling changes only the write
    // order, never the articles.
    for (std::uint32_t i = count; i > 1; --i) std::swap(order[i - 1], order[r.below(i)]);
  }

  // Conditions and remarks that the price import passes over.
  auto condition = [&](int n) {
    // Wraps around the discount-group list, so any n is a valid index.
    const DiscountGroup& d =
        c.discount_groups[static_cast<std::size_t>(n) % c.discount_groups.size()];
    std::string line = "K;A;";
    field(line, d.key);
    int_field(line, 1);
    // The value is written 100 above the group's own value.
    int_field(line, d.value + 100);
    // substr(6) drops "Stand " and keeps the long date.
    field(line, "Konditionen ab " + stand.substr(6));
    end_line(line);
    return line;
  };
  std::string remark = "C;A;";
  field(remark, cp850("Preisänderung zum ") + stand.substr(6));
  field(remark, cp850("Währung EUR"));
  end_line(remark);
  // The price file opens with this remark and two conditions and closes with a third condition and
  // the same remark.
  prices.other(remark);
  prices.other(condition(0));
  prices.other(condition(1));

  std::uint64_t d_records = 0, own_texts = 0;
  std::vector<bool> used_product_groups(c.product_groups.size(), false);
  const std::uint64_t content_base = derive(seed, kContentStream);
  // One Article and one chunk serve all articles, reusing their buffers.
  Article a;
  std::string chunk;
  std::array<std::pair<int, std::string>, 3> adj;
  for (std::uint32_t k = 0; k < count; ++k) {
    std::uint32_t index = order[k];
    // Keyed by creation index, so an article's content and price entries are the same in sorted
    // and shuffled order.
    Rng r(derive(content_base, index));
    make_article(c, seed, index, numbers[index], r, a);
    chunk.clear();
    std::size_t d = write_article(a, chunk);
    d_records += d;
    // An article has D records exactly when it has its own long text.
    own_texts += d > 0;
    articles_set.add(chunk);
    // Collected for group_file, which then lists only the groups articles use.
    used_product_groups[a.product_group_index] = true;

    // The price decisions continue on the article's own stream after make_article.
    if (r.unit() < o.price_share) {
      // Now and then an unknown number goes in front of the article's own block, with the
      // article's price and kind 1 adjustments.
      if (r.below(500) == 0) {
        std::string unknown = unknown_number(r);
        price_adjustments(c, a, 1, r, adj);
        prices.block(unknown, 1, a.price, adj);
        ++prices.counts().unknown;
      }
      // Mostly keeps the article's price kind and sometimes switches it.
      int kind = a.price_kind == 1 ? (r.percent(95) ? 1 : 2) : (r.percent(90) ? 2 : 1);
      // Changes the price to 96..112 %, e.g. 2500 * 1050 / 1000 = 2625, with integer division.
      std::int64_t price = a.price * r.range(960, 1120) / 1000;
      price_adjustments(c, a, kind, r, adj);
      prices.block(a.number, kind, price, adj);
    }
  }
  // Sends an incomplete last P line; other() below would do the same.
  prices.end();
  prices.other(condition(2));
  prices.other(remark);

  // Text blocks, then insert texts, at the end of the set.
  Rng tr(derive(seed, kTextStream));
  std::uint64_t t_records = 0, e_records = 0;
  std::vector<std::string> lines;
  std::vector<std::uint32_t> picked;
  // T blocks draw from their own stream in catalogue order, after every article, so their content
  // does not depend on the articles.
  for (const std::string& number : c.block_numbers) {
    // An even count from 2 to 12: the heading plus line_count - 1 distinct lines, so every T
    // record holds two lines.
    int line_count = 2 * tr.range(1, 6);
    lines.assign(1,
                 c.block_headings[tr.below(static_cast<std::uint32_t>(c.block_headings.size()))]);
    // kBlockLines has 26 entries and at most 11 are needed, so lines within one block never
    // repeat.
    pick_distinct(tr, static_cast<std::uint32_t>(c.block_lines.size()), line_count - 1, picked);
    for (std::uint32_t line_index : picked) {
      std::string line;
      expand(line, c.block_lines[line_index], tr);
      // Block lines are cut at 70 characters, not the 40 of article fields.
      cut_text(line, 70);
      lines.push_back(std::move(line));
    }
    chunk.clear();
    t_records += write_text_block('T', number, lines, chunk);
    articles_set.add(chunk);
  }
  // Insert texts were fixed in build_catalog and are written with their '$' runs.
  for (const InsertBlock& b : c.insert_blocks) {
    chunk.clear();
    e_records += write_text_block('E', b.number, b.lines, chunk);
    articles_set.add(chunk);
  }
  // The article set is closed only after the T and E blocks, as they belong to its last files.
  articles_set.close();
  prices_set.close();

  std::uint64_t main_count = 0, product_count = 0;
  // Written after the article loop, since used_product_groups is complete only then.
  WrittenFile wrg = write_single(
      o.out, "DATANORM.WRG",
      group_file(c, header("Warengruppen"), used_product_groups, main_count, product_count));
  WrittenFile rab = write_single(o.out, "DATANORM.RAB", discount_file(c, header("Rabattgruppen")));

  // Wall time of the whole run, file writing included.
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("make_delivery: %s articles, seed %llu, %s order, into %s\n",
              with_thousands(count).c_str(), static_cast<unsigned long long>(seed),
              o.shuffled ? "shuffled" : "sorted", o.out.string().c_str());
  // Sums the sizes of every file listed, headers and Ctrl-Z bytes included.
  std::uint64_t total = 0;
  auto show = [&](const WrittenFile& f) {
    std::printf("  %-14s %15s bytes\n", f.name.c_str(), with_thousands(f.bytes).c_str());
    total += f.bytes;
  };
  for (const WrittenFile& f : articles_set.files()) show(f);
  for (const WrittenFile& f : prices_set.files()) show(f);
  show(wrg);
  show(rab);
  std::printf("  %-14s %15s bytes\n", "total", with_thousands(total).c_str());
  const PriceCounts& pc = prices.counts();
  std::printf("articles: A %s, B %s, D %s (own long text for %s articles)\n",
              with_thousands(count).c_str(), with_thousands(count).c_str(),
              with_thousands(d_records).c_str(), with_thousands(own_texts).c_str());
  std::printf("texts:    T %s in %zu blocks, E %s in %zu insert texts\n",
              with_thousands(t_records).c_str(), c.block_numbers.size(),
              with_thousands(e_records).c_str(), c.insert_blocks.size());
  std::printf("prices:   P %s lines, %s article blocks (%s for unknown articles), %s K/C lines\n",
              with_thousands(pc.lines).c_str(), with_thousands(pc.blocks).c_str(),
              with_thousands(pc.unknown).c_str(), with_thousands(pc.other).c_str());
  std::printf("groups:   S %s (%s main groups, %s product groups), R %zu discount groups\n",
              with_thousands(main_count + product_count).c_str(),
              with_thousands(main_count).c_str(), with_thousands(product_count).c_str(),
              c.discount_groups.size());
  std::printf("time:     %.2f s\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --help anywhere wins, also where it would be the value of another option, and nothing is
  // parsed or written.
  for (int i = 1; i < argc; ++i) {
    string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  Options o;
  // Option errors print the message and the usage and end with status 2; errors while writing end
  // with status 1.
  std::string error = parse_options(argc, argv, o);
  if (!error.empty()) {
    std::fprintf(stderr, "make_delivery: %s\n\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Exceptions from file access, the 998-file limit and the logic checks in the helpers all end
  // here with their message.
  try {
    return run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_delivery: %s\n", e.what());
    return 1;
  }
}
