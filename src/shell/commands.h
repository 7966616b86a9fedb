// The numbers of the commands the main window and the article pane carry out. A menu item,
// an accelerator, a routed key and a pane button that name the same number run the same
// command (shell/menu_table.h says which reaches which).
#pragma once

namespace dn {

// Commands of the main window.
namespace command {
inline constexpr int index_listing = 0;  // diagnostic listing of the two in-memory indexes
inline constexpr int about = 100;
inline constexpr int exit = 101;
inline constexpr int import_articles = 200;
inline constexpr int import_discounts = 201;
inline constexpr int import_groups = 202;
inline constexpr int import_prices = 203;
inline constexpr int delete_all = 204;
inline constexpr int selection = 2017;
inline constexpr int help = 2066;
inline constexpr int copy = 2068;
inline constexpr int test_stores = 2069;
inline constexpr int reorganise_articles = 2070;
inline constexpr int reorganise_texts = 2071;
inline constexpr int search = 2073;  // passed on to the pane as pane_command::search
inline constexpr int copper = 2074;
inline constexpr int export_selection = 2075;
inline constexpr int currency = 2077;
}  // namespace command

// Commands of the article pane. 1040-1044 are also the numbers of its five buttons.
namespace pane_command {
inline constexpr int selection = 1040;  // "Auswahl[F2]": the main window's command::selection
inline constexpr int previous = 1041;   // "<[F3]"
inline constexpr int next = 1042;       // ">[F4]"
inline constexpr int search = 1043;     // "Suchen[F5]"
inline constexpr int copy = 1044;       // "Copy[F6]": the main window's command::copy
inline constexpr int edit = 2027;
inline constexpr int remove = 2028;
inline constexpr int create = 2029;
}  // namespace pane_command

// Whether `id` is a command of the pane (the main window passes these on to it).
constexpr bool is_pane_command(int id) {
  return (id >= pane_command::selection && id <= pane_command::copy) ||
         (id >= pane_command::edit && id <= pane_command::create);
}

}  // namespace dn
