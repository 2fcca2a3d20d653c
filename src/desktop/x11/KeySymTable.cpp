#include "desktop/x11/KeySymTable.h"

#include <algorithm>
#include <array>

namespace kelvaro::x11 {
namespace {

// The symbols of keysymdef.h, written as numbers so that no X header is needed here.
namespace kc = keycode;

constexpr KeySymEntry kTable[] = {
    {0x0061, kc::a},               // a
    {0x0073, kc::s},               // s
    {0x0064, kc::d},               // d
    {0x0066, kc::f},               // f
    {0x0068, kc::h},               // h
    {0x0067, kc::g},               // g
    {0x007a, kc::z},               // z
    {0x0078, kc::x},               // x
    {0x0063, kc::c},               // c
    {0x0076, kc::v},               // v
    {0x0062, kc::b},               // b
    {0x0071, kc::q},               // q
    {0x0077, kc::w},               // w
    {0x0065, kc::e},               // e
    {0x0072, kc::r},               // r
    {0x0079, kc::y},               // y
    {0x0074, kc::t},               // t
    {0x006f, kc::o},               // o
    {0x0075, kc::u},               // u
    {0x0069, kc::i},               // i
    {0x0070, kc::p},               // p
    {0x006c, kc::l},               // l
    {0x006a, kc::j},               // j
    {0x006b, kc::k},               // k
    {0x006e, kc::n},               // n
    {0x006d, kc::m},               // m
    {0x0031, kc::digit1},          // 1
    {0x0032, kc::digit2},          // 2
    {0x0033, kc::digit3},          // 3
    {0x0034, kc::digit4},          // 4
    {0x0036, kc::digit6},          // 6
    {0x0035, kc::digit5},          // 5
    {0x0039, kc::digit9},          // 9
    {0x0037, kc::digit7},          // 7
    {0x0038, kc::digit8},          // 8
    {0x0030, kc::digit0},          // 0
    {0x003d, kc::equal},           // equal
    {0x002d, kc::minus},           // minus
    {0x005d, kc::rightBracket},    // bracketright
    {0x005b, kc::leftBracket},     // bracketleft
    {0x0027, kc::quote},           // apostrophe
    {0x003b, kc::semicolon},       // semicolon
    {0x005c, kc::backslash},       // backslash
    {0x002c, kc::comma},           // comma
    {0x002f, kc::slash},           // slash
    {0x002e, kc::period},          // period
    {0x0060, kc::grave},           // grave
    {0xff0d, kc::returnKey},       // Return
    {0xff09, kc::tab},             // Tab
    {0xfe20, kc::tab},             // ISO_Left_Tab: Shift+Tab
    {0x0020, kc::space},           // space
    {0xff08, kc::deleteBackward},  // BackSpace
    {0xff1b, kc::escape},          // Escape
    {0xffe4, kc::rightCommand},    // Control_R: right Command
    {0xffe3, kc::command},         // Control_L: Command
    {0xffe1, kc::shift},           // Shift_L
    {0xffe5, kc::capsLock},        // Caps_Lock
    {0xffe9, kc::option},          // Alt_L: Option
    {0xffeb, kc::control},         // Super_L: Control
    {0xffe2, kc::rightShift},      // Shift_R
    {0xffea, kc::rightOption},     // Alt_R
    {0xffec, kc::rightControl},    // Super_R
    {0xffae, kc::keypadDecimal},   // KP_Decimal
    {0xffaa, kc::keypadMultiply},  // KP_Multiply
    {0xffab, kc::keypadPlus},      // KP_Add
    {0xff0b, kc::keypadClear},     // Clear
    {0xffaf, kc::keypadDivide},    // KP_Divide
    {0xff8d, kc::keypadEnter},     // KP_Enter
    {0xffad, kc::keypadMinus},     // KP_Subtract
    {0xffbd, kc::keypadEquals},    // KP_Equal
    {0xffb0, kc::keypad0},         // KP_0
    {0xffb1, kc::keypad1},         // KP_1
    {0xffb2, kc::keypad2},         // KP_2
    {0xffb3, kc::keypad3},         // KP_3
    {0xffb4, kc::keypad4},         // KP_4
    {0xffb5, kc::keypad5},         // KP_5
    {0xffb6, kc::keypad6},         // KP_6
    {0xffb7, kc::keypad7},         // KP_7
    {0xffb8, kc::keypad8},         // KP_8
    {0xffb9, kc::keypad9},         // KP_9
    // The same keypad keys with Num Lock off: the digit keys' own symbols come first above.
    {0xff9e, kc::keypad0},        // KP_Insert
    {0xff9c, kc::keypad1},        // KP_End
    {0xff99, kc::keypad2},        // KP_Down
    {0xff9b, kc::keypad3},        // KP_Next
    {0xff96, kc::keypad4},        // KP_Left
    {0xff9d, kc::keypad5},        // KP_Begin
    {0xff98, kc::keypad6},        // KP_Right
    {0xff95, kc::keypad7},        // KP_Home
    {0xff97, kc::keypad8},        // KP_Up
    {0xff9a, kc::keypad9},        // KP_Prior
    {0xff9f, kc::keypadDecimal},  // KP_Delete
    {0xffbe, kc::f1},             // F1
    {0xffbf, kc::f2},             // F2
    {0xffc0, kc::f3},             // F3
    {0xffc1, kc::f4},             // F4
    {0xffc2, kc::f5},             // F5
    {0xffc3, kc::f6},             // F6
    {0xffc4, kc::f7},             // F7
    {0xffc5, kc::f8},             // F8
    {0xffc6, kc::f9},             // F9
    {0xffc7, kc::f10},            // F10
    {0xffc8, kc::f11},            // F11
    {0xffc9, kc::f12},            // F12
    {0xffca, kc::f13},            // F13
    {0xffcb, kc::f14},            // F14
    {0xffcc, kc::f15},            // F15
    {0xffcd, kc::f16},            // F16
    {0xffce, kc::f17},            // F17
    {0xffcf, kc::f18},            // F18
    {0xffd0, kc::f19},            // F19
    {0xffd1, kc::f20},            // F20
    {0xff63, kc::help},           // Insert, where a Mac keyboard has Help
    {0xff50, kc::home},           // Home
    {0xff55, kc::pageUp},         // Prior: Page Up
    {0xffff, kc::forwardDelete},  // Delete: forward delete
    {0xff57, kc::end},            // End
    {0xff56, kc::pageDown},       // Next: Page Down
    {0xff51, kc::leftArrow},      // Left
    {0xff53, kc::rightArrow},     // Right
    {0xff54, kc::downArrow},      // Down
    {0xff52, kc::upArrow},        // Up
};

}  // namespace

std::span<const KeySymEntry> keySymTable() {
    return kTable;
}

std::optional<KeyCode> keyCodeForKeySym(std::uint32_t keySym) {
    // Upper-case Latin letters name the same key as their lower-case symbols.
    if (keySym >= 0x41 && keySym <= 0x5a) keySym += 0x20;
    const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                    [&](const KeySymEntry& e) { return e.keySym == keySym; });
    if (found == std::end(kTable)) return std::nullopt;
    return found->keyCode;
}

std::optional<KeyCode> recordedKeyCode(std::uint32_t keySym) {
    if (keySym == 0) return std::nullopt;
    if (const auto code = keyCodeForKeySym(keySym)) return code;
    return keycode::native(keySym);
}

std::optional<std::uint32_t> keySymForKeyCode(KeyCode keyCode) {
    if (keycode::isNative(keyCode)) return keycode::nativeSymbol(keyCode);
    // The first symbol of a code is the key's own (Tab before Shift+Tab).
    const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                    [&](const KeySymEntry& e) { return e.keyCode == keyCode; });
    if (found == std::end(kTable)) return std::nullopt;
    return found->keySym;
}

std::string charactersOfKeySym(std::uint32_t keySym) {
    // Latin-1 symbols are their characters' code points.
    if ((keySym >= 0x20 && keySym <= 0x7e) || (keySym >= 0xa0 && keySym <= 0xff)) {
        std::string text;
        if (keySym < 0x80) {
            text.push_back(static_cast<char>(keySym));
        } else {
            text.push_back(static_cast<char>(0xc0 | (keySym >> 6)));
            text.push_back(static_cast<char>(0x80 | (keySym & 0x3f)));
        }
        return text;
    }
    return {};
}

}  // namespace kelvaro::x11
