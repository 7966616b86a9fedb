// The main window's menu "GenericMenu", its accelerator table and the keys the window
// routes before the accelerators, as data. The GUI builds its menu bar and its key
// handling from these tables and adds nothing of its own, so what the user is promised is
// checked here without a window.
//
// Texts are UTF-8 and stored as shown: "&" marks the mnemonic, "\t" separates the key hint.
//
// Threads: constant tables; safe anywhere.
#pragma once

#include <span>
#include <string_view>

namespace dn {

// The keys the tables name, independent of any window system.
enum class Key {
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  keypad_plus,
  keypad_minus,
  ctrl_c,
  ctrl_insert,
};

struct MenuItem {
  int command = 0;
  std::string_view text;  // empty: a separator (command unused)
  bool is_separator() const { return text.empty(); }
};

struct MenuPopup {
  std::string_view title;
  std::span<const MenuItem> items;
  bool at_right_end = false;  // placed at the right end of the menu bar where the style allows
};

// The popups from left to right.
std::span<const MenuPopup> generic_menu();

// Keys that run a command of the main window wherever the focus is in it.
struct Accelerator {
  Key key;
  int command;
};
std::span<const Accelerator> accelerators();

// Keys taken before the accelerators and sent as a command to the pane or the main window,
// wherever the focus is in the main window (also in its text fields).
enum class KeyTarget { pane, main_window };
struct RoutedKey {
  Key key;
  KeyTarget target;
  int command;
};
std::span<const RoutedKey> routed_keys();

}  // namespace dn
