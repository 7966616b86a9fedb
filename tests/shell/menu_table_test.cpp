/*
 * Pins down the static menu and key tables: the popups with their items and separators, the
 * right-aligned help menu, the accelerators, the keys routed to the pane or the main window, and
 * the ids counted as pane commands. describe flattens each popup into one line. A whole menu then
 * compares as a list of strings, and a mismatch shows which popup changed.
 */
#include "shell/menu_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/commands.h"

namespace dn {
namespace {

// One popup as "title: id text | id text | - | ...".
std::string describe(const MenuPopup& popup) {
  // A separator prints as a bare dash. Every other item prints its command id before its text, so
  // a tab-separated key hint stays part of the text.
  std::string out = std::string(popup.title) + ":";
  for (const MenuItem& item : popup.items) {
    out += item.is_separator() ? " -"
                               : " " + std::to_string(item.command) + " " + std::string(item.text);
    out += " |";
  }
  return out;
}

TEST(MenuTable, PopupsHoldTheItemsInOrder) {
  const std::vector<std::string> expected = {
      "Datei: 202 &Warengruppen einlesen... | 201 &Rabattgruppen einlesen... | "
      "200 Artikelstamm &einlesen... | 203 &Preise einlesen... | - | "
      "2075 Auswahl e&xportieren... | - | 101 &Programm beenden |",
      // The last three items offer the pane's hand edits, which have no key.
      "&Bearbeiten: 2068 &Kopieren\tStrg+Einfg | - | 2017 Aus&wahl...\tF2 | "
      "2073 Suchen...\tF5 | 204 Alle Datens\u00e4tze &l\u00f6schen... | - | "
      "2027 Artikel &\u00e4ndern... | 2029 &Neuer Artikel... | 2028 Artikel ent&fernen... |",
      "&Einstellungen: 2074 &Kupferzuschlag... | 2077 &W\u00e4hrung... |",
      // The maintenance and the index listing (command 0), which no key reaches.
      "E&xtras: 2069 Dateien &testen | 2070 &Artikel reorganisieren... | "
      "2071 T&exte reorganisieren... | - | 0 &Indexlisten schreiben |",
      "&Hilfe: 2066 &Online-Hilfe\tF1 | - | 100 \u00dcber &Varnel |",
  };
  std::vector<std::string> actual;
  for (const MenuPopup& popup : generic_menu()) actual.push_back(describe(popup));
  EXPECT_EQ(actual, expected);

  // Only the help menu goes to the right end.
  for (const MenuPopup& popup : generic_menu()) {
    // Comparing the title with the literal checks that at_right_end is true for the help popup and
    // false for every other popup.
    EXPECT_EQ(popup.at_right_end, popup.title == "&Hilfe") << popup.title;
  }
}

TEST(MenuTable, KeysReachTheirCommands) {
  std::vector<std::pair<Key, int>> accel;
  // Accelerators compare as ordered key/command pairs; ctrl+c, F6 and ctrl+insert all lead to the
  // same copy command.
  for (const Accelerator& a : accelerators()) accel.emplace_back(a.key, a.command);
  const std::vector<std::pair<Key, int>> expected_accel = {
      {Key::ctrl_c, command::copy},
      {Key::f1, command::help},
      {Key::f6, command::copy},
      {Key::ctrl_insert, command::copy},
  };
  EXPECT_EQ(accel, expected_accel);

  // Routed copies the three fields of RoutedKey and adds a defaulted equality, so vectors of it
  // work with EXPECT_EQ.
  struct Routed {
    Key key;
    KeyTarget target;
    int command;
    bool operator==(const Routed&) const = default;
  };
  std::vector<Routed> routed;
  for (const RoutedKey& r : routed_keys()) routed.push_back({r.key, r.target, r.command});
  // Plus and F4 share one pane command, as do minus and F3. F2 goes to the main window with 2017,
  // the id the menu lists under F2.
  const std::vector<Routed> expected_routed = {
      {Key::keypad_plus, KeyTarget::pane, 1042},  {Key::f4, KeyTarget::pane, 1042},
      {Key::keypad_minus, KeyTarget::pane, 1041}, {Key::f3, KeyTarget::pane, 1041},
      {Key::f2, KeyTarget::main_window, 2017},    {Key::f5, KeyTarget::pane, 1043},
  };
  EXPECT_EQ(routed, expected_routed);
}

TEST(MenuTable, PaneCommandsAreKnownAsSuch) {
  // The accepted ids are 1040 to 1044 and 2027 to 2029. The rejected ones sit just outside those
  // ranges (1039, 1045, 2026, 2030) or are menu commands outside both.
  for (int id : {1040, 1041, 1042, 1043, 1044, 2027, 2028, 2029}) EXPECT_TRUE(is_pane_command(id));
  for (int id : {0, 100, 1039, 1045, 2017, 2026, 2030, 2068, 2073}) {
    EXPECT_FALSE(is_pane_command(id)) << id;
  }
}

}  // namespace
}  // namespace dn
