#pragma once

#include <cstdint>

namespace kelvaro {

// Virtual key codes in the macOS numbering, the form stored shortcuts and neutral key events use.
// A backend translates its native keys to them with one table. A key the table lacks may still be
// stored: as its native symbol above keycode::nativeBase (see keycode::native), so it can be
// grabbed again and is shown by the name recorded with it.
using KeyCode = std::uint32_t;
namespace keycode {
inline constexpr KeyCode a = 0;
inline constexpr KeyCode s = 1;
inline constexpr KeyCode d = 2;
inline constexpr KeyCode f = 3;
inline constexpr KeyCode h = 4;
inline constexpr KeyCode g = 5;
inline constexpr KeyCode z = 6;
inline constexpr KeyCode x = 7;
inline constexpr KeyCode c = 8;
inline constexpr KeyCode v = 9;
inline constexpr KeyCode b = 11;
inline constexpr KeyCode q = 12;
inline constexpr KeyCode w = 13;
inline constexpr KeyCode e = 14;
inline constexpr KeyCode r = 15;
inline constexpr KeyCode y = 16;
inline constexpr KeyCode t = 17;
inline constexpr KeyCode digit1 = 18;
inline constexpr KeyCode digit2 = 19;
inline constexpr KeyCode digit3 = 20;
inline constexpr KeyCode digit4 = 21;
inline constexpr KeyCode digit6 = 22;
inline constexpr KeyCode digit5 = 23;
inline constexpr KeyCode equal = 24;
inline constexpr KeyCode digit9 = 25;
inline constexpr KeyCode digit7 = 26;
inline constexpr KeyCode minus = 27;
inline constexpr KeyCode digit8 = 28;
inline constexpr KeyCode digit0 = 29;
inline constexpr KeyCode rightBracket = 30;
inline constexpr KeyCode o = 31;
inline constexpr KeyCode u = 32;
inline constexpr KeyCode leftBracket = 33;
inline constexpr KeyCode i = 34;
inline constexpr KeyCode p = 35;
inline constexpr KeyCode returnKey = 36;
inline constexpr KeyCode l = 37;
inline constexpr KeyCode j = 38;
inline constexpr KeyCode quote = 39;
inline constexpr KeyCode k = 40;
inline constexpr KeyCode semicolon = 41;
inline constexpr KeyCode backslash = 42;
inline constexpr KeyCode comma = 43;
inline constexpr KeyCode slash = 44;
inline constexpr KeyCode n = 45;
inline constexpr KeyCode m = 46;
inline constexpr KeyCode period = 47;
inline constexpr KeyCode tab = 48;
inline constexpr KeyCode space = 49;
inline constexpr KeyCode grave = 50;
inline constexpr KeyCode deleteBackward = 51;  // Backspace
inline constexpr KeyCode escape = 53;
inline constexpr KeyCode rightCommand = 54;  // the modifier keys, Linux names after the colon:
inline constexpr KeyCode command = 55;       // Ctrl
inline constexpr KeyCode shift = 56;
inline constexpr KeyCode capsLock = 57;
inline constexpr KeyCode option = 58;   // Alt
inline constexpr KeyCode control = 59;  // Super
inline constexpr KeyCode rightShift = 60;
inline constexpr KeyCode rightOption = 61;
inline constexpr KeyCode rightControl = 62;
inline constexpr KeyCode f17 = 64;
inline constexpr KeyCode keypadDecimal = 65;
inline constexpr KeyCode keypadMultiply = 67;
inline constexpr KeyCode keypadPlus = 69;
inline constexpr KeyCode keypadClear = 71;
inline constexpr KeyCode keypadDivide = 75;
inline constexpr KeyCode keypadEnter = 76;
inline constexpr KeyCode keypadMinus = 78;
inline constexpr KeyCode f18 = 79;
inline constexpr KeyCode f19 = 80;
inline constexpr KeyCode keypadEquals = 81;
inline constexpr KeyCode keypad0 = 82;
inline constexpr KeyCode keypad1 = 83;
inline constexpr KeyCode keypad2 = 84;
inline constexpr KeyCode keypad3 = 85;
inline constexpr KeyCode keypad4 = 86;
inline constexpr KeyCode keypad5 = 87;
inline constexpr KeyCode keypad6 = 88;
inline constexpr KeyCode keypad7 = 89;
inline constexpr KeyCode f20 = 90;
inline constexpr KeyCode keypad8 = 91;
inline constexpr KeyCode keypad9 = 92;
inline constexpr KeyCode f5 = 96;
inline constexpr KeyCode f6 = 97;
inline constexpr KeyCode f7 = 98;
inline constexpr KeyCode f3 = 99;
inline constexpr KeyCode f8 = 100;
inline constexpr KeyCode f9 = 101;
inline constexpr KeyCode f11 = 103;
inline constexpr KeyCode f13 = 105;
inline constexpr KeyCode f16 = 106;
inline constexpr KeyCode f14 = 107;
inline constexpr KeyCode f10 = 109;
inline constexpr KeyCode f12 = 111;
inline constexpr KeyCode f15 = 113;
inline constexpr KeyCode help = 114;  // Insert on a PC keyboard
inline constexpr KeyCode home = 115;
inline constexpr KeyCode pageUp = 116;
inline constexpr KeyCode forwardDelete = 117;  // Delete
inline constexpr KeyCode f4 = 118;
inline constexpr KeyCode end = 119;
inline constexpr KeyCode f2 = 120;
inline constexpr KeyCode pageDown = 121;
inline constexpr KeyCode f1 = 122;
inline constexpr KeyCode leftArrow = 123;
inline constexpr KeyCode rightArrow = 124;
inline constexpr KeyCode downArrow = 125;
inline constexpr KeyCode upArrow = 126;

// Keys outside the table: the backend's native symbol (an X keysym, at most 29 bits) above this
// bit. No virtual key code comes near it.
inline constexpr KeyCode nativeBase = 0x40000000u;
constexpr KeyCode native(std::uint32_t symbol) {
    return nativeBase | (symbol & (nativeBase - 1));
}
constexpr bool isNative(KeyCode code) {
    return (code & nativeBase) != 0 && code < 2 * nativeBase;
}
constexpr std::uint32_t nativeSymbol(KeyCode code) {
    return code & (nativeBase - 1);
}
}  // namespace keycode

// The bits of a Carbon modifier mask, the stored form of a shortcut's modifiers. On Linux,
// Command is Ctrl, Control is Super, Option is Alt.
namespace carbon {
inline constexpr std::uint32_t command = 256;
inline constexpr std::uint32_t shift = 512;
inline constexpr std::uint32_t option = 2048;
inline constexpr std::uint32_t control = 4096;
}  // namespace carbon

}  // namespace kelvaro
