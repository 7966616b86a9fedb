// The keys of the main window that act wherever the focus is in it:
//   - the routed keys (F2-F5, keypad + and -) are taken before shortcuts and widgets see
//     them and become commands (shell/menu_table.h, routed_keys);
//   - Ctrl+C and Ctrl+Ins are taken back from the focused widget (a read-only line edit or
//     text box would copy its own selection), so the window's copy shortcut fires.
// Keys typed while another window is active (a modal dialog, the help window, an open
// menu) are left alone.
//
// Threads: the GUI thread.
#pragma once

#include <functional>
#include <optional>

#include <QKeySequence>
#include <QObject>
#include <QWidget>

#include "shell/menu_table.h"

namespace dn::gui {

// The key of the tables that a key press is, if any. Modifiers other than the keypad flag
// make F-keys and keypad keys no table key.
std::optional<Key> table_key(int qt_key, Qt::KeyboardModifiers modifiers);

// The shortcut of a table key, for QAction (accelerators).
QKeySequence key_sequence(Key key);

class KeyRouter : public QObject {
  Q_OBJECT

 public:
  using Sink = std::function<void(KeyTarget target, int command)>;

  // Installs itself as an application event filter for the keys of `window` (watched,
  // not owned; the router is a child of it and ends with it). `sink` runs each routed key's
  // command.
  KeyRouter(QWidget* window, Sink sink);
  ~KeyRouter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inside_window(QObject* watched) const;

  QWidget* window_;
  Sink sink_;
};

}  // namespace dn::gui
