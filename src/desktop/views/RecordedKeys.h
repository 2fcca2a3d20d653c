#pragma once

#include <QKeyEvent>

#include "platform/KeyEvent.h"

namespace kelvaro {

// A key press while the shortcut recorder records, read the way the global shortcut is grabbed:
// on X11 by the symbol the pressed key types without Shift or Num Lock, through the one native
// key table the grab uses, so the recorded key is the key that is grabbed. Keys outside the table
// are kept as native key codes and named by their symbol's name.
struct RecordedKey {
    enum class Kind {
        modifierAlone,  // Shift, Ctrl, Alt, Super, Num Lock... pressed alone: not a key-down yet
        unknown,        // a key with no symbol and no Qt key: it cannot be registered
        key,
    };
    Kind kind = Kind::unknown;
    KeyEvent event;
};

RecordedKey recordedKey(const QKeyEvent& event);

}  // namespace kelvaro
