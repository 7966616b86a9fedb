/*
 * table_key turns a Qt key and its modifiers into a table Key, and key_sequence turns a Key back
 * into a shortcut for actions. KeyRouter is an application-wide event filter that looks only at
 * key presses and shortcut overrides aimed at widgets of its own window. It turns routed keys into
 * calls of the sink, and on a shortcut override it hands Ctrl+C and Ctrl+Ins to the window's copy
 * shortcut.
 */
#include "gui/key_router.h"

#include <QApplication>
#include <QKeyEvent>

namespace dn::gui {

std::optional<Key> table_key(int qt_key, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Removing the keypad flag lets the switch test the real modifiers. For example, Shift+F2 leaves
  // Shift in others and gives nullopt.
  const Qt::KeyboardModifiers others = modifiers & ~Qt::KeypadModifier;
  if (others == Qt::NoModifier) {
    switch (qt_key) {
      case Qt::Key_F1:
        return Key::f1;
      case Qt::Key_F2:
        return Key::f2;
      case Qt::Key_F3:
        return Key::f3;
      case Qt::Key_F4:
        return Key::f4;
      case Qt::Key_F5:
        return Key::f5;
      case Qt::Key_F6:
        return Key::f6;
      case Qt::Key_Plus:
        // A plus typed on the main keyboard has no keypad flag, so it falls through to nullopt and
        // reaches the focused widget as text.
        if (keypad) return Key::keypad_plus;
        break;
      case Qt::Key_Minus:
        if (keypad) return Key::keypad_minus;
        break;
      default:
        break;
    }
  } else if (others == Qt::ControlModifier) {
    // Ctrl together with only the keypad flag also counts, because others has that flag removed.
    if (qt_key == Qt::Key_C) return Key::ctrl_c;
    if (qt_key == Qt::Key_Insert) return Key::ctrl_insert;
  }
  return std::nullopt;
}

QKeySequence key_sequence(Key key) {
  switch (key) {
    case Key::f1:
      return QKeySequence(Qt::Key_F1);
    case Key::f2:
      return QKeySequence(Qt::Key_F2);
    case Key::f3:
      return QKeySequence(Qt::Key_F3);
    case Key::f4:
      return QKeySequence(Qt::Key_F4);
    case Key::f5:
      return QKeySequence(Qt::Key_F5);
    case Key::f6:
      return QKeySequence(Qt::Key_F6);
    case Key::keypad_plus:
      return QKeySequence(Qt::KeypadModifier | Qt::Key_Plus);
    case Key::keypad_minus:
      return QKeySequence(Qt::KeypadModifier | Qt::Key_Minus);
    case Key::ctrl_c:
      return QKeySequence(Qt::ControlModifier | Qt::Key_C);
    case Key::ctrl_insert:
      return QKeySequence(Qt::ControlModifier | Qt::Key_Insert);
  }
  // Reached only for a value outside the enum's cases; it gives an empty sequence.
  return {};
}

KeyRouter::KeyRouter(QWidget* window, Sink sink)
    : QObject(window), window_(window), sink_(std::move(sink)) {
  // An application filter sees each event before its target object, so routed keys are taken
  // before the focused widget or any shortcut gets them. The destructor removes the filter.
  qApp->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
  qApp->removeEventFilter(this);
}

bool KeyRouter::inside_window(QObject* watched) const {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  // A popup menu or a dialog has a window of its own, even when it is a child of ours.
  return widget->window() == window_ && QApplication::activeModalWidget() == nullptr;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Qt sends ShortcutOverride before the shortcut system and the KeyPress come into play, so both
  // events have to be examined.
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  if (!inside_window(watched)) return false;
  const auto* key_event = static_cast<QKeyEvent*>(event);
  const std::optional<Key> key = table_key(key_event->key(), key_event->modifiers());
  if (!key) return false;

  if (type == QEvent::ShortcutOverride) {
    // Refusing the override lets the shortcut system have the key: copy must reach the
    // window's action even from a read-only text widget.
    if (*key == Key::ctrl_c || *key == Key::ctrl_insert) {
      event->ignore();
      return true;
    }
    return false;
  }
  // Table keys that have no entry in routed_keys return false and go on to the widgets and
  // shortcuts. Among the entries, the first one with this key wins.
  for (const RoutedKey& routed : routed_keys()) {
    if (routed.key == *key) {
      // Returning true consumes the press, so the focused widget never receives it.
      sink_(routed.target, routed.command);
      return true;
    }
  }
  return false;
}

}  // namespace dn::gui
