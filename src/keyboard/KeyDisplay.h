#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "keyboard/KeyCodes.h"
#include "platform/KeyEvent.h"

namespace kelvaro {

// How a platform writes keys and shortcuts: the modifiers in its order and spelling, and the
// names of its keys. Linux writes "Ctrl+Alt+Shift+Super+" and then the key ("Super+Space",
// "Ctrl+Backspace"); macOS writes the glyphs "⌃⌥⇧⌘" and then the key ("⌃Space", "⌘⌫").
struct KeyDisplayTable {
    struct Modifier {
        std::uint32_t carbonMask;
        std::string_view text;  // with its separator: "Ctrl+" or "⌘"
    };
    struct Name {
        KeyCode keyCode;
        std::string_view text;
    };
    std::span<const Modifier> modifiers;  // in the order they are written
    std::span<const Name> names;          // keys the table leaves out show their stored label
};

const KeyDisplayTable& linuxKeyDisplay();
const KeyDisplayTable& macKeyDisplay();
// The table of the platform this build runs on.
const KeyDisplayTable& platformKeyDisplay();

// The Carbon mask of an event's modifiers: Command 256, Option 2048, Control 4096, Shift 512.
// Caps Lock, Function, the numeric pad and Help add nothing.
std::uint32_t carbonModifiers(ModifierFlags flags);

// The mask's modifiers as the table writes them, in its order; bits of no modifier add nothing.
std::string modifierText(std::uint32_t carbonMask,
                         const KeyDisplayTable& table = platformKeyDisplay());

// Every modifier, in the table's order, without separators: "Ctrl, Alt, Shift, Super".
std::string modifierList(const KeyDisplayTable& table = platformKeyDisplay());

// The key's name in the table ("Space", "F5", "Backspace"), empty for keys it does not name.
std::string keyName(KeyCode keyCode, const KeyDisplayTable& table = platformKeyDisplay());

// A shortcut as the user sees it: the modifiers, then the key's name, else its stored label
// (which names a key outside the table, or one recorded by an earlier version).
std::string shortcutText(std::uint32_t carbonMask, KeyCode keyCode, std::string_view label,
                         const KeyDisplayTable& table = platformKeyDisplay());
// A key chord named by the table alone ("Ctrl+P"), for texts that name the panel's keys.
std::string chordText(std::uint32_t carbonMask, KeyCode keyCode,
                      const KeyDisplayTable& table = platformKeyDisplay());

}  // namespace kelvaro
