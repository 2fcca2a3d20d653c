#pragma once

#include <cstdint>
#include <string>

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

// Virtual key codes in the macOS numbering (the backend translates native key symbols to them).
using KeyCode = std::uint16_t;
namespace keycode {
inline constexpr KeyCode a = 0;
inline constexpr KeyCode v = 9;
inline constexpr KeyCode returnKey = 36;
inline constexpr KeyCode tab = 48;
inline constexpr KeyCode space = 49;
inline constexpr KeyCode deleteBackward = 51;
inline constexpr KeyCode escape = 53;
inline constexpr KeyCode keypadEnter = 76;
inline constexpr KeyCode home = 115;
inline constexpr KeyCode pageUp = 116;
inline constexpr KeyCode forwardDelete = 117;
inline constexpr KeyCode end = 119;
inline constexpr KeyCode pageDown = 121;
inline constexpr KeyCode leftArrow = 123;
inline constexpr KeyCode rightArrow = 124;
inline constexpr KeyCode downArrow = 125;
inline constexpr KeyCode upArrow = 126;
}  // namespace keycode

// One key event in neutral terms.
struct KeyEvent {
    KeyCode keyCode = 0;
    ModifierFlags modifiers = 0;
    // The text the key types without modifiers (Shift included), empty for keys that type
    // nothing (arrows, function keys).
    std::string characters;

    bool has(ModifierFlags flags) const { return (modifiers & flags) == flags; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace kelvaro
