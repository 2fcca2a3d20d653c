#include "shell/HotkeyText.h"

#include <array>
#include <utility>

#include "platform/Hotkeys.h"

namespace kelvaro {

std::uint32_t carbonModifiers(ModifierFlags flags) {
    std::uint32_t mask = 0;
    if (flags & modifier::command) mask |= carbon::command;
    if (flags & modifier::option) mask |= carbon::option;
    if (flags & modifier::control) mask |= carbon::control;
    if (flags & modifier::shift) mask |= carbon::shift;
    return mask;
}

std::string modifierSymbols(std::uint32_t carbonMask) {
    std::string symbols;
    if (carbonMask & carbon::control) symbols += "⌃";
    if (carbonMask & carbon::option) symbols += "⌥";
    if (carbonMask & carbon::shift) symbols += "⇧";
    if (carbonMask & carbon::command) symbols += "⌘";
    return symbols;
}

std::string keyName(std::uint32_t keyCode) {
    static constexpr std::array<std::pair<std::uint32_t, std::string_view>, 27> kNames{{
        {36, "↩"},    {76, "↩"},     {48, "⇥"},    {49, "Space"}, {51, "⌫"},     {117, "⌦"},
        {53, "⎋"},    {115, "Home"}, {119, "End"}, {116, "PgUp"}, {121, "PgDn"}, {123, "←"},
        {124, "→"},   {125, "↓"},    {126, "↑"},   {122, "F1"},   {120, "F2"},   {99, "F3"},
        {118, "F4"},  {96, "F5"},    {97, "F6"},   {98, "F7"},    {100, "F8"},   {101, "F9"},
        {109, "F10"}, {103, "F11"},  {111, "F12"},
    }};
    for (const auto& [code, name] : kNames) {
        if (code == keyCode) return std::string(name);
    }
    return {};
}

std::string hotkeyDisplayString(std::uint32_t carbonMask, std::string_view label) {
    return modifierSymbols(carbonMask) + std::string(label);
}

}  // namespace kelvaro
