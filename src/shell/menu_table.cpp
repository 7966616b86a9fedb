/*
 * Holds the menu, accelerator and routed-key tables as constant arrays and hands them out as
 * spans. Each popup refers to its own item array, and items and keys carry command numbers from
 * shell/commands.h.
 */
#include "shell/menu_table.h"

#include "shell/commands.h"

namespace dn {
namespace {

// A default MenuItem has empty text, which is_separator() reads as a separator.
constexpr MenuItem kSeparator{};

constexpr MenuItem kFile[] = {
    {command::import_groups, "&Warengruppen einlesen..."},
    {command::import_discounts, "&Rabattgruppen einlesen..."},
    {command::import_articles, "Artikelstamm &einlesen..."},
    {command::import_prices, "&Preise einlesen..."},
    kSeparator,
    {command::export_selection, "Auswahl e&xportieren..."},
    kSeparator,
    {command::exit, "&Programm beenden"},
};

// The pane's hand edits have no key of their own; the last three items offer them.
constexpr MenuItem kEdit[] = {
    {command::copy, "&Kopieren\tStrg+Einfg"},
    kSeparator,
    {command::selection, "Aus&wahl...\tF2"},
    {command::search, "Suchen...\tF5"},
    {command::delete_all, "Alle Datens\u00e4tze &l\u00f6schen..."},
    kSeparator,
    {pane_command::edit, "Artikel &\u00e4ndern..."},
    {pane_command::create, "&Neuer Artikel..."},
    {pane_command::remove, "Artikel ent&fernen..."},
};

// Neither popup of settings has a separator, and neither item has a key.
constexpr MenuItem kSettings[] = {
    {command::copper, "&Kupferzuschlag..."},
    {command::currency, "&W\u00e4hrung..."},
};

// The maintenance of the stores and the diagnostic listing, which the keys do not reach.
constexpr MenuItem kExtras[] = {
    {command::test_stores, "Dateien &testen"},
    {command::reorganise_articles, "&Artikel reorganisieren..."},
    {command::reorganise_texts, "T&exte reorganisieren..."},
    kSeparator,
    {command::index_listing, "&Indexlisten schreiben"},
};

// Help is the only popup placed at the right end of the menu bar.
constexpr MenuItem kHelp[] = {
    {command::help, "&Online-Hilfe\tF1"},
    kSeparator,
    {command::about, "\u00dcber &Varnel"},
};

constexpr MenuPopup kMenu[] = {
    {"Datei", kFile, false},
    {"&Bearbeiten", kEdit, false},
    {"&Einstellungen", kSettings, false},
    {"E&xtras", kExtras, false},
    {"&Hilfe", kHelp, true},
};

// Copy is reached by three keys: Ctrl+C, F6 and Ctrl+Insert, the last being the one the Edit menu
// hints at. F2 and F5, which the menu also shows, are not accelerators; they work through the
// routed keys.
constexpr Accelerator kAccelerators[] = {
    {Key::ctrl_c, command::copy},
    {Key::f1, command::help},
    {Key::f6, command::copy},
    {Key::ctrl_insert, command::copy},
};

// Routed keys are taken before accelerators. No key appears in both tables. F5 goes to the pane as
// pane_command::search, not as the menu's command::search.
constexpr RoutedKey kRoutedKeys[] = {
    {Key::keypad_plus, KeyTarget::pane, pane_command::next},
    {Key::f4, KeyTarget::pane, pane_command::next},
    {Key::keypad_minus, KeyTarget::pane, pane_command::previous},
    {Key::f3, KeyTarget::pane, pane_command::previous},
    {Key::f2, KeyTarget::main_window, command::selection},
    {Key::f5, KeyTarget::pane, pane_command::search},
};

}  // namespace

std::span<const MenuPopup> generic_menu() {
  return kMenu;
}

std::span<const Accelerator> accelerators() {
  return kAccelerators;
}

std::span<const RoutedKey> routed_keys() {
  return kRoutedKeys;
}

}  // namespace dn
