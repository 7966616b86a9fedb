/*
 * Checks the file-choice helpers. It covers the fixed list of import filters and which one each
 * import command preselects. It covers the case-insensitive wildcard matcher those filters rely
 * on. It also covers how a dropped file's path maps to the import command its base name calls for.
 * Every test calls the functions directly and touches no files.
 */
#include "shell/file_choice.h"

#include <string>

#include <gtest/gtest.h>

#include "shell/commands.h"

namespace dn {
namespace {

// The filters are joined as name=pattern; pairs, so one comparison checks both their text and
// their order. import_filter_of returns a position in that same order, and commands that import
// nothing give nullopt.
TEST(FileChoice, ImportFiltersAndTheOnePreselected) {
  std::string listed;
  for (const FileFilter& f : import_filters()) {
    listed += std::string(f.name) + "=" + std::string(f.pattern) + ";";
  }
  EXPECT_EQ(listed,
            "Artikeldaten=DATANORM*.0*;Rabatts\u00e4tze=DATANORM.RAB;Warengruppen=DATANORM.WRG;"
            "Preise=DATPREIS.0*;");
  EXPECT_EQ(import_filter_of(command::import_articles), 0);
  EXPECT_EQ(import_filter_of(command::import_discounts), 1);
  EXPECT_EQ(import_filter_of(command::import_groups), 2);
  EXPECT_EQ(import_filter_of(command::import_prices), 3);
  EXPECT_EQ(import_filter_of(command::delete_all), std::nullopt);
  EXPECT_EQ(import_filter_of(command::export_selection), std::nullopt);
}

TEST(FileChoice, PatternsMatchWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // In a pattern, * spans any run of characters including none, and ? spans exactly one. The whole
  // name must be covered, so a trailing suffix such as .bak fails the match.
  const Case cases[] = {
      {"DATANORM*.0*", "DATANORM.001", true},
      {"DATANORM*.0*", "datanorm.001", true},
      {"DATANORM*.0*", "Datanorm_Lieferant.012", true},
      {"DATANORM*.0*", "DATANORM.WRG", false},
      {"DATANORM*.0*", "DATANORM.1", false},
      {"DATANORM*.0*", "DATANORM", false},
      {"DATANORM.RAB", "datanorm.rab", true},
      {"DATANORM.RAB", "DATANORM.RAB.bak", false},
      {"DATPREIS.0*", "datpreis.002", true},
      {"*.TXT", "export.txt", true},
      {"*.TXT", "export.txt.old", false},
      {"D?TPREIS.*", "DATPREIS.X", true},
      {"*", "", true},
      {"A*B*C", "AxxBxxBxC", true},  // back-tracks over the second B
      {"A*B*C", "AxxBxxBx", false},
      // Only ASCII letters fold: umlauts are bytes as any other.
      {"\xC4*", "\xE4x", false},
  };
  // The array holds no labels, so the pattern and name are streamed into the message to show which
  // case failed.
  for (const Case& c : cases) {
    EXPECT_EQ(matches_file_pattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

TEST(FileChoice, ADroppedFileCallsForTheImportItsNameSays) {
  struct Case {
    const char* path;
    std::optional<int> command;
  };
  // Only the last path component counts. A .WRG or .RAB name picks the group or discount import,
  // and DATPREIS with any extension picks the price import. DATANORM with a numeric extension
  // picks the article import. A bare set name or any other extension gives nullopt.
  const Case cases[] = {
      {"/home/a/DATANORM.WRG", command::import_groups},
      {"/home/a/datanorm.wrg", command::import_groups},
      {"DATANORM.RAB", command::import_discounts},
      {"/x/DATPREIS.001", command::import_prices},
      {"/x/datpreis.neu", command::import_prices},
      {"/x/DATANORM.001", command::import_articles},
      {"/x/Datanorm.012", command::import_articles},
      // The directory does not count, the base name of a set names no single file.
      {"/DATANORM.001/liste.txt", std::nullopt},
      {"/x/DATANORM", std::nullopt},
      {"/x/DATANORM.TXT", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(import_command_for_file(c.path), c.command) << c.path;
}

}  // namespace
}  // namespace dn
