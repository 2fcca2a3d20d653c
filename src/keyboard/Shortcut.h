#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "keyboard/KeyCodes.h"

namespace kelvaro {

// A shortcut as stored: virtual key code, Carbon modifier mask and the key's label (its name
// when recorded, shown for keys the display table does not name).
struct Shortcut {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    std::string label;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// The shortcut in force until the user records another: Control+Space, which Linux keyboards
// press as Super+Space. The settings catalogue takes its defaults from here.
namespace default_shortcut {
inline constexpr std::uint32_t keyCode = keycode::space;
inline constexpr std::uint32_t modifiers = carbon::control;
inline constexpr std::string_view label = "Space";
}  // namespace default_shortcut

inline Shortcut defaultShortcut() {
    return {default_shortcut::keyCode, default_shortcut::modifiers,
            std::string(default_shortcut::label)};
}

}  // namespace kelvaro
