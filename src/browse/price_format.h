// Price arithmetic: how a stored price (signed 32-bit hundredths of the data currency)
// becomes the text the article pane, the edit dialog and the export show, and how a price
// and a price unit typed into the edit dialog are read back.
//
// All texts use a decimal point (the export a decimal comma) whatever locale the process
// runs in: formatting and parsing here never consult the C locale, so a German locale set
// by the GUI changes nothing.
//
// Pure functions of their arguments; safe to call from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "browse/price_settings.h"
#include "stores/records.h"

namespace dn {

// The pane's text for a gross or net price of `record` (which supplies the copper kind,
// base and weight):
//   1. v = price x markup_factor, rounded to a 32-bit float;
//   2. when v > 0, the copper surcharge with d = copper_price / 100 - copper base (integer
//      division, so the hundredths of the copper price are dropped): copper kind '1' adds
//      d x weight x 0.01f, kind '2' adds d x weight x 0.001f, the sum rounded to a float;
//   3. x = v x euro_factor when show_in_euro is set, else v;
//   4. (x + 0.005) x 0.01 with two decimals ("%-.2f").
// "-" when v after step 2 is not above 0 (or not a finite number).
// Example: 12345 with copper kind '1', base 150, weight 2.5, copper price 30000 -> "123.49".
std::string format_price(std::int32_t price, const ArticleRecord& record,
                         const PriceSettings& settings);

// The export's column for a gross or net price: like format_price but without the markup
// (v starts as the price as a 32-bit float), then by data currency:
//   eur: "123,45 EUR";
//   dm / ats: "123,45 DM" / "123,45 ATS", or converted with euro_factor and "... EUR" when
//     show_in_euro is set;
//   any other currency (none chosen yet): the amount alone, "123,45", not converted.
// Decimal comma; "-" when v after the surcharge is not above 0 (or not finite).
std::string export_price_text(std::int32_t price, const ArticleRecord& record,
                              const PriceSettings& settings);

// The edit dialog's text for a stored price p: (p + 0.005) x 0.01 with two decimals, or
// "-" when p <= 0. No markup, copper surcharge or conversion, so that confirming the
// dialog unchanged stores the same price again.
std::string edit_price_text(std::int32_t price);

// Reads a price typed into the edit dialog: the first 11 characters, commas taken as
// decimal points, parsed as a decimal floating-point number after leading blanks (an
// optional sign, digits, point, exponent; "inf" and "nan" as the C library reads them;
// the number ends at the first character that cannot continue it). The result is
// trunc((value + 0.005) x 100) hundredths, clamped to the int32 range; text that holds no
// number, "-" and NaN give 0.
// Examples: "12,5" and "12.5" -> 1250, "12,344" -> 1234, "12,345" -> 1235.
std::int32_t decode_price_entry(std::string_view text);

// Reads a price unit typed into the edit dialog: an unsigned decimal number (digits only,
// blanks around it allowed) limited to 1 ... 1000. Text that is no such number (empty,
// signed, letters) gives 1; any larger number, however many digits, gives 1000.
std::int16_t decode_price_unit_entry(std::string_view text);

// The precision of the copper surcharge's factors: the pane and the export multiply by the
// 32-bit float constants 0.01f and 0.001f, the clipboard by the decimal fractions 0.01 and
// 0.001 (near a half cent the difference shows).
enum class CopperFactors { float_constants, decimal };

// The copper surcharge of `record` in hundredths of the data currency, formed in double
// precision: d x copper weight x 0.01 for copper kind '1', x 0.001 for kind '2', where
// d = copper_price / 100 - copper base (integer division: the hundredths of the copper
// price are dropped); 0 for any other copper kind. The callers add it only to a price
// above 0.
double copper_surcharge(const ArticleRecord& record, std::int32_t copper_price,
                        CopperFactors factors);

// The currency in which amounts are shown, by data_currency:
//   eur: "EUR", never converted;
//   dm / ats: "EUR" and converted with euro_factor when show_in_euro is set, else "DM" /
//     "ATS" unconverted;
//   any other currency (none chosen yet): no name, not converted.
// The export appends the name to its amounts; the clipboard leaves its price lines out
// when there is no name. (The pane converts whenever show_in_euro is set; see
// format_price.)
struct ShownCurrency {
  std::string_view name;  // empty: no currency known
  bool converted = false;
};
ShownCurrency shown_currency(const PriceSettings& settings);

// `value` with two decimals and a decimal point, as printf's "%.2f" in the C locale
// prints it (the same digits and rounding), independent of the process locale.
std::string fixed2(double value);

}  // namespace dn
