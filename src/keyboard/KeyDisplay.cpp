#include "keyboard/KeyDisplay.h"

#include <algorithm>
#include <array>

namespace kelvaro {
namespace {

namespace kc = keycode;
using Modifier = KeyDisplayTable::Modifier;
using Name = KeyDisplayTable::Name;

// Ctrl, Alt, Shift, Super: the order desktop shortcut editors write them.
constexpr std::array<Modifier, 4> kLinuxModifiers{{
    {carbon::command, "Ctrl+"},
    {carbon::option, "Alt+"},
    {carbon::shift, "Shift+"},
    {carbon::control, "Super+"},
}};

// Every key of the native key table, named as Linux keyboards and shortcut editors name them.
constexpr Name kLinuxNames[] = {
    {kc::a, "A"},
    {kc::b, "B"},
    {kc::c, "C"},
    {kc::d, "D"},
    {kc::e, "E"},
    {kc::f, "F"},
    {kc::g, "G"},
    {kc::h, "H"},
    {kc::i, "I"},
    {kc::j, "J"},
    {kc::k, "K"},
    {kc::l, "L"},
    {kc::m, "M"},
    {kc::n, "N"},
    {kc::o, "O"},
    {kc::p, "P"},
    {kc::q, "Q"},
    {kc::r, "R"},
    {kc::s, "S"},
    {kc::t, "T"},
    {kc::u, "U"},
    {kc::v, "V"},
    {kc::w, "W"},
    {kc::x, "X"},
    {kc::y, "Y"},
    {kc::z, "Z"},
    {kc::digit0, "0"},
    {kc::digit1, "1"},
    {kc::digit2, "2"},
    {kc::digit3, "3"},
    {kc::digit4, "4"},
    {kc::digit5, "5"},
    {kc::digit6, "6"},
    {kc::digit7, "7"},
    {kc::digit8, "8"},
    {kc::digit9, "9"},
    {kc::equal, "="},
    {kc::minus, "-"},
    {kc::rightBracket, "]"},
    {kc::leftBracket, "["},
    {kc::quote, "'"},
    {kc::semicolon, ";"},
    {kc::backslash, "\\"},
    {kc::comma, ","},
    {kc::slash, "/"},
    {kc::period, "."},
    {kc::grave, "`"},
    {kc::returnKey, "Return"},
    {kc::tab, "Tab"},
    {kc::space, "Space"},
    {kc::deleteBackward, "Backspace"},
    {kc::escape, "Esc"},
    {kc::command, "Ctrl"},
    {kc::rightCommand, "Ctrl"},
    {kc::shift, "Shift"},
    {kc::rightShift, "Shift"},
    {kc::capsLock, "Caps Lock"},
    {kc::option, "Alt"},
    {kc::rightOption, "Alt"},
    {kc::control, "Super"},
    {kc::rightControl, "Super"},
    {kc::keypadDecimal, "Keypad ."},
    {kc::keypadMultiply, "Keypad *"},
    {kc::keypadPlus, "Keypad +"},
    {kc::keypadClear, "Clear"},
    {kc::keypadDivide, "Keypad /"},
    {kc::keypadEnter, "Keypad Enter"},
    {kc::keypadMinus, "Keypad -"},
    {kc::keypadEquals, "Keypad ="},
    {kc::keypad0, "Keypad 0"},
    {kc::keypad1, "Keypad 1"},
    {kc::keypad2, "Keypad 2"},
    {kc::keypad3, "Keypad 3"},
    {kc::keypad4, "Keypad 4"},
    {kc::keypad5, "Keypad 5"},
    {kc::keypad6, "Keypad 6"},
    {kc::keypad7, "Keypad 7"},
    {kc::keypad8, "Keypad 8"},
    {kc::keypad9, "Keypad 9"},
    {kc::f1, "F1"},
    {kc::f2, "F2"},
    {kc::f3, "F3"},
    {kc::f4, "F4"},
    {kc::f5, "F5"},
    {kc::f6, "F6"},
    {kc::f7, "F7"},
    {kc::f8, "F8"},
    {kc::f9, "F9"},
    {kc::f10, "F10"},
    {kc::f11, "F11"},
    {kc::f12, "F12"},
    {kc::f13, "F13"},
    {kc::f14, "F14"},
    {kc::f15, "F15"},
    {kc::f16, "F16"},
    {kc::f17, "F17"},
    {kc::f18, "F18"},
    {kc::f19, "F19"},
    {kc::f20, "F20"},
    {kc::help, "Insert"},
    {kc::home, "Home"},
    {kc::end, "End"},
    {kc::pageUp, "Page Up"},
    {kc::pageDown, "Page Down"},
    {kc::forwardDelete, "Delete"},
    {kc::leftArrow, "Left"},
    {kc::rightArrow, "Right"},
    {kc::upArrow, "Up"},
    {kc::downArrow, "Down"},
};

constexpr std::array<Modifier, 4> kMacModifiers{{
    {carbon::control, "⌃"},
    {carbon::option, "⌥"},
    {carbon::shift, "⇧"},
    {carbon::command, "⌘"},
}};

// The special keys only: letters, digits and punctuation show the label recorded with them.
constexpr Name kMacNames[] = {
    {kc::returnKey, "↩"},
    {kc::keypadEnter, "↩"},
    {kc::tab, "⇥"},
    {kc::space, "Space"},
    {kc::deleteBackward, "⌫"},
    {kc::forwardDelete, "⌦"},
    {kc::escape, "⎋"},
    {kc::home, "Home"},
    {kc::end, "End"},
    {kc::pageUp, "PgUp"},
    {kc::pageDown, "PgDn"},
    {kc::leftArrow, "←"},
    {kc::rightArrow, "→"},
    {kc::downArrow, "↓"},
    {kc::upArrow, "↑"},
    {kc::f1, "F1"},
    {kc::f2, "F2"},
    {kc::f3, "F3"},
    {kc::f4, "F4"},
    {kc::f5, "F5"},
    {kc::f6, "F6"},
    {kc::f7, "F7"},
    {kc::f8, "F8"},
    {kc::f9, "F9"},
    {kc::f10, "F10"},
    {kc::f11, "F11"},
    {kc::f12, "F12"},
};

constexpr KeyDisplayTable kLinux{kLinuxModifiers, kLinuxNames};
constexpr KeyDisplayTable kMac{kMacModifiers, kMacNames};

}  // namespace

const KeyDisplayTable& linuxKeyDisplay() {
    return kLinux;
}

const KeyDisplayTable& macKeyDisplay() {
    return kMac;
}

std::uint32_t carbonModifiers(ModifierFlags flags) {
    std::uint32_t mask = 0;
    if (flags & modifier::command) mask |= carbon::command;
    if (flags & modifier::option) mask |= carbon::option;
    if (flags & modifier::control) mask |= carbon::control;
    if (flags & modifier::shift) mask |= carbon::shift;
    return mask;
}

std::string modifierText(std::uint32_t carbonMask, const KeyDisplayTable& table) {
    std::string text;
    for (const Modifier& modifier : table.modifiers) {
        if (carbonMask & modifier.carbonMask) text += modifier.text;
    }
    return text;
}

std::string modifierList(const KeyDisplayTable& table) {
    std::string list;
    for (const Modifier& modifier : table.modifiers) {
        std::string_view text = modifier.text;
        if (text.ends_with('+')) text.remove_suffix(1);
        if (!list.empty()) list += ", ";
        list += text;
    }
    return list;
}

std::string keyName(KeyCode keyCode, const KeyDisplayTable& table) {
    const auto found = std::find_if(table.names.begin(), table.names.end(),
                                    [&](const Name& name) { return name.keyCode == keyCode; });
    return found == table.names.end() ? std::string() : std::string(found->text);
}

std::string shortcutText(std::uint32_t carbonMask, KeyCode keyCode, std::string_view label,
                         const KeyDisplayTable& table) {
    std::string name = keyName(keyCode, table);
    return modifierText(carbonMask, table) + (name.empty() ? std::string(label) : name);
}

std::string chordText(std::uint32_t carbonMask, KeyCode keyCode, const KeyDisplayTable& table) {
    return modifierText(carbonMask, table) + keyName(keyCode, table);
}

}  // namespace kelvaro
