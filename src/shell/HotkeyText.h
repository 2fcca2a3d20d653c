#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/KeyEvent.h"

namespace kelvaro {

// The Carbon mask of an event's modifiers: Command 256, Option 2048, Control 4096, Shift 512.
// Caps Lock, Function, the numeric pad and Help add nothing.
std::uint32_t carbonModifiers(ModifierFlags flags);

// "⌃" "⌥" "⇧" "⌘", in that order, each only when its bit is in the mask.
std::string modifierSymbols(std::uint32_t carbonMask);

// The name of a special key (Return, Tab, Space, the arrows, F1 to F12, ...); empty for every
// other key, letters, digits and punctuation included.
std::string keyName(std::uint32_t keyCode);

// A shortcut as the user sees it: the mask's symbols followed by the key's label ("⌃Space").
std::string hotkeyDisplayString(std::uint32_t carbonMask, std::string_view label);

// A four-character code: each character one byte, the first in the most significant byte.
constexpr std::uint32_t fourCharCode(std::string_view code) {
    std::uint32_t value = 0;
    for (char c : code.substr(0, 4)) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

}  // namespace kelvaro
