/*
 * Tests the Config layer that reads and writes DATANORM.INI. Each test writes raw bytes into a
 * temporary directory, builds a Config over that file, and checks what the load_ and store_
 * methods return or leave behind. Loaders are fed absent, malformed, out-of-range and binary
 * input, and must fall back to a default or stay within bounds. Storers are checked byte for byte,
 * including that keys they do not own are kept. The last test checks that find_data_dir reports
 * the working directory.
 */
#include "shell/config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace dn {
namespace {

class ConfigTest : public ::testing::Test {
 protected:
  void write_ini(const std::string& bytes) { dir_.write("DATANORM.INI", bytes); }
  std::string ini_bytes() const { return dir_.read("DATANORM.INI"); }
  // Builds a new Config over the fixture's INI path on each call, so a load made after write_ini
  // or a store goes back to the file as it now stands.
  Config config() { return Config(posix_env(), ini_path(dir_.path())); }

  test::TempDir dir_;
};

TEST_F(ConfigTest, CopperPriceFromCu) {
  struct Case {
    const char* cu;  // nullptr: key absent
    std::int32_t expected;
  } cases[] = {
      {nullptr, 15000},
      {"150", 15000},
      {"12,5", 1250},
      {"  7,5 EUR", 750},
      {"0.29", 29},  // 0.29 * 100 is 28.999... in binary; the hundredth is kept
      {"149.99", 14999},
      {"76,699", 7669},  // a third decimal is cut off, not rounded
      {"0", 1},          // the smallest price the copper dialog keeps
      {"0.004", 1},
      {"21474836.47", 2147483647},
      {"21474836.48", 15000},  // does not fit
      {"1e300", 15000},
      {"-5", 15000},
      {"abc", 15000},
      {"", 15000},
      {"00000000000000000015", 100},  // only the first 19 characters count
  };
  for (const Case& c : cases) {
    // A null cu still writes the [PARAM] header, so this case tests a missing key inside an
    // existing section rather than an empty file.
    write_ini(c.cu ? std::string("[PARAM]\r\nCU=") + c.cu + "\r\n" : "[PARAM]\r\n");
    EXPECT_EQ(config().load_copper_price(), c.expected) << (c.cu ? c.cu : "(absent)");
  }
  // On an empty file the fallback comes from the argument, giving 30000 here; with no argument it
  // is 15000, as the table shows.
  write_ini("");
  EXPECT_EQ(config().load_copper_price(kCopperDefaultInDialog), 30000);
}

TEST_F(ConfigTest, CopperPriceIsWrittenAsSixCharactersWithTwoDecimals) {
  struct Case {
    std::int32_t price;
    const char* text;
  } cases[] = {
      {1, "  0.01"},
      {0, "  0.00"},
      {1250, " 12.50"},
      {15000, "150.00"},
      {14999, "149.99"},
      {29, "  0.29"},
      {123456789, "1234567.89"},
      {-50, " -0.50"},
      {2147483647, "21474836.47"},
  };
  for (const Case& c : cases) {
    // Prices are in hundredths. For example, 1250 gives "12.50", padded on the left to six
    // characters as " 12.50". Wider values such as 1234567.89 are not cut, and a negative keeps
    // its sign inside the width.
    EXPECT_EQ(copper_price_text(c.price), c.text) << c.price;
  }
  // Stored and read back, every positive price comes out as it went in.
  for (std::int32_t price : {1, 29, 1250, 14999, 15000, 2147483647}) {
    write_ini("[PARAM]\r\nAUFSCHLAG=5\r\nCU=150\r\n");
    ASSERT_TRUE(config().store_copper_price(price).ok());
    // The store replaces only the CU value in place and keeps AUFSCHLAG and the CRLF line ends.
    // The later load proves that the padded text parses back to the same hundredths.
    EXPECT_EQ(ini_bytes(), "[PARAM]\r\nAUFSCHLAG=5\r\nCU=" + copper_price_text(price) + "\r\n");
    EXPECT_EQ(config().load_copper_price(), price);
  }
}

TEST_F(ConfigTest, MarkupFactorFromAufschlag) {
  struct Case {
    const char* value;  // nullptr: key absent
    float expected;
  } cases[] = {
      {nullptr, 1.0f}, {"10", 1.1f}, {"2,5", 1.025f}, {"0", 1.0f},    {"-10", 0.9f},
      {"abc", 1.0f},   {"", 1.0f},   {"-100", 1.0f},  {"-250", 1.0f}, {"1e9", 1.0f},
  };
  for (const Case& c : cases) {
    // Here an absent key means an empty file. The factor is 1 plus the percentage over 100, so
    // "2,5" gives 1.025. Values of -100 and below, unparsable ones, and "1e9" give 1.0.
    write_ini(c.value ? std::string("[PARAM]\r\nAUFSCHLAG=") + c.value + "\r\n" : "");
    EXPECT_EQ(config().load_markup_factor(), c.expected) << (c.value ? c.value : "(absent)");
  }
}

TEST_F(ConfigTest, WindowAndCurrencyValuesFallBackWhenDamaged) {
  struct Case {
    const char* ini;
    WindowRect window;
    std::int16_t currency;
    std::int32_t euro;
  } cases[] = {
      {"", {0, 0, 410, 450}, 0, 0},
      {"[WINDOWS]\nMAINX=-20\nMAINY=30\nMAINDX=800\nMAINDY=600\n[PARAM]\nWAEHRUNG=2\nEURO=1\n",
       {-20, 30, 800, 600},
       2,
       1},
      {"[WINDOWS]\nMAINX=40000\nMAINY=-99999999999\nMAINDX=-410\nMAINDY=abc\n"
       "[PARAM]\nWAEHRUNG=7\nEURO=5\n",
       {0, 0, 410, 450},
       0,
       0},
      {"[WINDOWS]\nMAINDX=99\nMAINDY=32768\n[PARAM]\nWAEHRUNG=-1\nEURO=-1\n",
       {0, 0, 410, 450},
       0,
       0},
      {"[WINDOWS]\nMAINX=32767\nMAINY=-32767\nMAINDX=100\nMAINDY=32767\n[PARAM]\nWAEHRUNG=3\n",
       {32767, -32767, 100, 32767},
       3,
       0},
  };
  // Every field falls back on its own. MAINDX=99 is refused but 100 is kept, and 32767 is kept
  // while 32768 falls back. WAEHRUNG outside 0..3 gives 0, and EURO of 5 or -1 gives 0.
  for (const Case& c : cases) {
    write_ini(c.ini);
    WindowRect w = config().load_main_window();
    EXPECT_EQ(w.x, c.window.x) << c.ini;
    EXPECT_EQ(w.y, c.window.y) << c.ini;
    EXPECT_EQ(w.width, c.window.width) << c.ini;
    EXPECT_EQ(w.height, c.window.height) << c.ini;
    EXPECT_EQ(config().load_data_currency(), c.currency) << c.ini;
    EXPECT_EQ(config().load_show_in_euro(), c.euro) << c.ini;
  }
}

// A DATANORM.INI that is no profile file at all: every value falls back to something the
// program can use, and the end of a run can still store its values in it.
TEST_F(ConfigTest, AFileOfGarbageGivesUsableValuesAndTakesNewOnes) {
  using namespace std::string_literals;
  std::string binary;
  std::uint32_t x = 12345;
  for (int i = 0; i < 65536; ++i) {
    // A linear congruential generator seeded with 12345 gives 64 KiB of repeatable pseudo-random
    // bytes. Only the top byte is kept, because the low bits of such a generator repeat over short
    // periods.
    x = x * 1103515245u + 12345u;
    binary += static_cast<char>(x >> 24);
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"binary", binary},
      {"one long line", "[PARAM]CU=" + std::string(1 << 20, '9')},
      {"huge values", "[WINDOWS]\nMAINX=" + std::string(5000, '9') + "\nMAINDX=-" +
                          std::string(400, '9') + "\n[PARAM]\nCU=" + std::string(400, '9') +
                          "\nAUFSCHLAG=-" + std::string(400, '9') +
                          "\nWAEHRUNG=" + std::string(30, '9') + "\n"},
      {"NUL bytes", "[PARAM]\r\nCU\0=5\r\nWAEH\0RUNG=2\r\n[WIN\0DOWS]\r\nMAINX=\0\r\n"s},
      {"CR only", "\r\r[WINDOWS]\rMAINX=77\r[PARAM]\rCU=abc\r"},
      {"open section and quote", "[PARAM\nCU=\"12\nAUFSCHLAG='\n[WINDOWS\nMAINDY=\"\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_ini(c.bytes);
    const WindowRect w = config().load_main_window();
    // Only bounds are asserted, since what a garbage file parses to is left to the loaders.
    EXPECT_LE(std::abs(w.x), kMaxCoordinate);
    EXPECT_LE(std::abs(w.y), kMaxCoordinate);
    EXPECT_GE(w.width, kMinWindowSize);
    EXPECT_LE(w.width, kMaxCoordinate);
    EXPECT_GE(w.height, kMinWindowSize);
    EXPECT_LE(w.height, kMaxCoordinate);
    EXPECT_GE(config().load_data_currency(), 0);
    EXPECT_LE(config().load_data_currency(), 3);
    EXPECT_GE(config().load_copper_price(), 1);
    const float markup = config().load_markup_factor();
    EXPECT_GT(markup, 0.0f);
    EXPECT_LE(markup, 101.0f);
    const DialogPosition q = config().load_query_position();
    EXPECT_LE(std::abs(q.x), kMaxCoordinate);
    EXPECT_LE(std::abs(q.y), kMaxCoordinate);

    // After the damaged file has been read, the end-of-run store must still write into it, and
    // every later load must return exactly what was stored.
    ASSERT_TRUE(config().store_interactive_end({12, 34, 640, 480}, 3, 1).ok());
    const WindowRect stored = config().load_main_window();
    EXPECT_EQ(stored.x, 12);
    EXPECT_EQ(stored.y, 34);
    EXPECT_EQ(stored.width, 640);
    EXPECT_EQ(stored.height, 480);
    EXPECT_EQ(config().load_data_currency(), 3);
    EXPECT_EQ(config().load_show_in_euro(), 1);
  }
}

TEST_F(ConfigTest, DialogPositionsRoundTrip) {
  ASSERT_TRUE(config().store_query_position({12, -7}).ok());
  ASSERT_TRUE(config().store_search_position({300, 200}).ok());
  // Starting from no file, the stores create one [WINDOWS] section holding the keys in call order.
  EXPECT_EQ(ini_bytes(), "[WINDOWS]\r\nQUERYX=12\r\nQUERYY=-7\r\nSEARCHX=300\r\nSEARCHY=200\r\n");
  EXPECT_EQ(config().load_query_position().x, 12);
  EXPECT_EQ(config().load_query_position().y, -7);
  EXPECT_EQ(config().load_search_position().x, 300);
  EXPECT_EQ(config().load_search_position().y, 200);
  // An unparsable position and one as large as 2147483647 both read back as 0.
  write_ini("[WINDOWS]\r\nQUERYX=abc\r\nSEARCHY=2147483647\r\n");
  EXPECT_EQ(config().load_query_position().x, 0);
  EXPECT_EQ(config().load_search_position().y, 0);
}

TEST_F(ConfigTest, InteractiveEndWritesWindowThenCurrency) {
  ASSERT_TRUE(config().store_interactive_end({0, 0, 410, 450}, 0, 0).ok());
  // A new file gets [WINDOWS] first, then an empty line, then [PARAM].
  EXPECT_EQ(ini_bytes(),
            "[WINDOWS]\r\nMAINX=0\r\nMAINY=0\r\nMAINDX=410\r\nMAINDY=450\r\n"
            "\r\n[PARAM]\r\nWAEHRUNG=0\r\nEURO=0\r\n");

  // Keys the end does not own stay as they are.
  write_ini(
      "[PARAM]\r\nCU=  0.01\r\nAUFSCHLAG=10\r\nWAEHRUNG=1\r\n\r\n"
      "[WINDOWS]\r\nQUERYX=5\r\nMAINX=1\r\n");
  // Existing sections keep their order. WAEHRUNG and MAINX are changed in place, and the missing
  // EURO and MAIN keys are appended at the end of their own sections.
  ASSERT_TRUE(config().store_interactive_end({-8, 20, 640, 480}, 2, 1).ok());
  EXPECT_EQ(ini_bytes(),
            "[PARAM]\r\nCU=  0.01\r\nAUFSCHLAG=10\r\nWAEHRUNG=2\r\nEURO=1\r\n\r\n"
            "[WINDOWS]\r\nQUERYX=5\r\nMAINX=-8\r\nMAINY=20\r\nMAINDX=640\r\nMAINDY=480\r\n");
}

TEST_F(ConfigTest, UnattendedEndWritesOnlyAChangedCurrency) {
  // With no file and nothing to record, no file is created at all.
  EXPECT_TRUE(config().store_unattended_end(0, 0).ok());
  EXPECT_FALSE(dir_.exists("DATANORM.INI"));

  const std::string before = "[WINDOWS]\r\nMAINX=5\r\n[PARAM]\r\nWAEHRUNG=1\r\nEURO=1\r\n";
  write_ini(before);
  // Values equal to the stored ones leave the bytes untouched.
  EXPECT_TRUE(config().store_unattended_end(1, 1).ok());
  EXPECT_EQ(ini_bytes(), before);
  // The second argument is the currency: only WAEHRUNG changes, to 3.
  EXPECT_TRUE(config().store_unattended_end(1, 3).ok());
  EXPECT_EQ(ini_bytes(), "[WINDOWS]\r\nMAINX=5\r\n[PARAM]\r\nWAEHRUNG=3\r\nEURO=1\r\n");
}

TEST(DataDir, IsTheWorkingDirectoryWithATrailingSlash) {
  test::TempDir dir;
  const auto previous = std::filesystem::current_path();
  // The working directory belongs to the whole process, so it is restored before any ASSERT can
  // leave the test early.
  std::filesystem::current_path(dir.path());
  std::string data_dir;
  Status s = find_data_dir(&data_dir);
  std::filesystem::current_path(previous);
  ASSERT_TRUE(s.ok());
  // canonical resolves links in the temporary path, because the reported directory is compared
  // with its resolved form.
  EXPECT_EQ(data_dir, std::filesystem::canonical(dir.path()).string() + "/");
  EXPECT_EQ(ini_path(data_dir), data_dir + "DATANORM.INI");
}

}  // namespace
}  // namespace dn
