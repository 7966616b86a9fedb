// The data directory and the configuration file DATANORM.INI in it.
//
// Every value of the configuration is loaded and stored here, one function per key or
// group of keys; the functions take and return plain values so the callers keep the state
// (window, dialogs, price settings). Reading never fails: a missing file or key gives the
// default, and a value that is no number, negative where that makes no sense, or absurdly
// large gives the default as well (each function says which values it accepts). Writing
// returns the Status of the profile write; the file is replaced atomically
// (platform/profile.h).
//
//   [WINDOWS]  MAINX, MAINY, MAINDX, MAINDY   main window, outer frame, screen pixels
//              QUERYX, QUERYY                 top-left corner of the selection dialog
//              SEARCHX, SEARCHY               top-left corner of the search dialog
//   [PARAM]    WAEHRUNG                       data_currency: 0 none, 1 DM, 2 ATS, 3 EUR
//              EURO                           show_in_euro: 0 or 1
//              CU                             copper price, currency units per 100 kg
//              AUFSCHLAG                      markup in percent (read only)
//
// Integers are written with "%d"; CU with "%6.2f" (two decimals, right-aligned in six
// characters, always a decimal point whatever the locale).
//
// Threads: a Config holds no state beyond the path; one writer at a time per file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/env.h"
#include "platform/status.h"

namespace dn {

// data_dir: the working directory of the process with a trailing '/'. Fails with io when
// the working directory cannot be determined (for example after it was removed).
Status find_data_dir(std::string* data_dir);

// ini_path: data_dir + "DATANORM.INI".
std::string ini_path(const std::string& data_dir);

// The outer rectangle of a window: top-left corner, width and height in screen pixels.
struct WindowRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The top-left corner of a dialog (dialogs keep their own size).
struct DialogPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

inline constexpr std::int32_t kMainWidthDefault = 410;
inline constexpr std::int32_t kMainHeightDefault = 450;
// Coordinates beyond +-kMaxCoordinate and sizes outside [kMinWindowSize, kMaxCoordinate]
// only come from a damaged file; they are replaced by the defaults. The bound also keeps
// x + width within 32 bits.
inline constexpr std::int32_t kMaxCoordinate = 32767;
inline constexpr std::int32_t kMinWindowSize = 100;

// The default text of CU at start, and when the copper dialog opens.
inline constexpr std::string_view kCopperDefaultAtStart = "150";
inline constexpr std::string_view kCopperDefaultInDialog = "300";

// A decimal value of CU or AUFSCHLAG is read from at most this many characters.
inline constexpr std::size_t kDecimalTextLimit = 19;

// copper_price (hundredths of the data currency) from an amount in currency units: the
// amount times 100, truncated toward zero, where an amount that is a whole number of
// hundredths in decimal gives exactly that number. Below 1 (also 0, negative or NaN) gives
// 1, the smallest copper price; beyond the 32-bit range gives INT32_MAX.
std::int32_t copper_price_from_units(double units);

// copper_price (hundredths of the data currency) from the text of CU: the decimal number
// (decimal comma allowed) times 100, truncated. A value that is a whole number of
// hundredths in decimal gives exactly that number ("0.29" gives 29, although 0.29 * 100 is
// 28.999... in binary). Text that is no number, a negative value, or a value whose
// hundredths do not fit in 32 bits gives the value of `default_text`; a positive value
// below one hundredth (also 0) gives 1, the smallest price the copper dialog keeps.
std::int32_t copper_price_from_text(std::string_view text, std::string_view default_text);

// The text CU is written with: copper_price / 100 as "%6.2f", computed exactly from the
// integer ("  0.01" for 1, "150.00" for 15000, "-0.50" for -50).
std::string copper_price_text(std::int32_t copper_price);

// markup_factor from the text of AUFSCHLAG: 1 + percent / 100 as a 32-bit float. Text that
// is no number and percentages of -100 or below (prices would vanish or turn negative) or
// above 10000 give the default 0 percent, factor 1.0f.
float markup_factor_from_text(std::string_view text);

class Config {
 public:
  // `env` must outlive the Config.
  Config(Env& env, std::string ini_path);

  const std::string& path() const { return path_; }

  // WINDOWS/MAINX, MAINY (default 0, kept within +-kMaxCoordinate, else 0) and MAINDX,
  // MAINDY (default 410 and 450, used when outside [kMinWindowSize, kMaxCoordinate]).
  WindowRect load_main_window() const;
  // Writes MAINX, MAINY, MAINDX, MAINDY in this order; stops at the first failure.
  Status store_main_window(const WindowRect& frame) const;

  // WINDOWS/QUERYX, QUERYY and WINDOWS/SEARCHX, SEARCHY: default 0, kept within
  // +-kMaxCoordinate, else 0.
  DialogPosition load_query_position() const;
  Status store_query_position(const DialogPosition& at) const;
  DialogPosition load_search_position() const;
  Status store_search_position(const DialogPosition& at) const;

  // PARAM/WAEHRUNG: 0, 1, 2 or 3; any other value reads as 0 (no currency chosen).
  std::int16_t load_data_currency() const;
  Status store_data_currency(std::int16_t data_currency) const;

  // PARAM/EURO: 1 reads as 1, every other value as 0.
  std::int32_t load_show_in_euro() const;
  Status store_show_in_euro(std::int32_t show_in_euro) const;

  // PARAM/CU read as text of at most kDecimalTextLimit characters, then
  // copper_price_from_text. The default is "150" at start and "300" in the copper dialog.
  std::int32_t load_copper_price(std::string_view default_text = kCopperDefaultAtStart) const;
  // Writes PARAM/CU = copper_price_text(copper_price).
  Status store_copper_price(std::int32_t copper_price) const;

  // PARAM/AUFSCHLAG (default "0") read as text of at most kDecimalTextLimit characters,
  // then markup_factor_from_text. Never written by the program.
  float load_markup_factor() const;

  // The end of an interactive run: MAINX, MAINY, MAINDX, MAINDY from the window's outer
  // rectangle, then WAEHRUNG, then EURO, each "%d". Stops at the first failure.
  Status store_interactive_end(const WindowRect& frame, std::int16_t data_currency,
                               std::int32_t show_in_euro) const;
  // The end of an unattended run: the window keys and EURO stay as they are; WAEHRUNG is
  // written only when the import changed data_currency. Nothing is written otherwise (the
  // file is not even created).
  Status store_unattended_end(std::int16_t currency_at_start, std::int16_t currency_now) const;

 private:
  std::int32_t read_int(std::string_view section, std::string_view key,
                        std::int32_t default_value) const;
  std::string read_decimal_text(std::string_view key, std::string_view default_text) const;
  Status write_int(std::string_view section, std::string_view key, std::int32_t value) const;

  Env& env_;
  std::string path_;
};

}  // namespace dn
