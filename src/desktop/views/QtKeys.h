#pragma once

#include <QKeyEvent>
#include <optional>

#include "platform/KeyEvent.h"

namespace kelvaro {

// Qt's keys in the project's terms: the one table from Qt::Key to the virtual key codes, and Qt's
// modifiers to the neutral flags (Ctrl is Command, Super is Control, Alt is Option).

// The virtual key code of a Qt key, none for keys the table does not know.
std::optional<KeyCode> virtualKeyCode(int qtKey);
ModifierFlags modifierFlags(Qt::KeyboardModifiers modifiers);

// A key press in neutral terms; none for keys without a virtual key code (modifier keys alone).
std::optional<KeyEvent> neutralKeyEvent(const QKeyEvent& event);

}  // namespace kelvaro
