#pragma once

#include <cstdint>
#include <string>

#include "keyboard/KeyCodes.h"

namespace kelvaro {

// Modifier flags of a key event, as device-independent bits (the values macOS uses in its event
// flags, so that Command alone is 0x100000). A backend maps its own modifiers to these with one
// table; on Linux, Command is Ctrl and Control is Super.
using ModifierFlags = std::uint32_t;
namespace modifier {
inline constexpr ModifierFlags capsLock = 1u << 16;
inline constexpr ModifierFlags shift = 1u << 17;
inline constexpr ModifierFlags control = 1u << 18;
inline constexpr ModifierFlags option = 1u << 19;
inline constexpr ModifierFlags command = 1u << 20;
inline constexpr ModifierFlags numericPad = 1u << 21;
inline constexpr ModifierFlags help = 1u << 22;
inline constexpr ModifierFlags function = 1u << 23;
}  // namespace modifier

// One key event in neutral terms.
struct KeyEvent {
    KeyCode keyCode = 0;
    ModifierFlags modifiers = 0;
    // The text the key types without modifiers (Shift included), empty for keys that type
    // nothing (arrows, function keys).
    std::string characters;
    // The backend's name of a key outside the key-code table (a native key code), else empty.
    std::string nativeName = {};

    bool has(ModifierFlags flags) const { return (modifiers & flags) == flags; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace kelvaro
