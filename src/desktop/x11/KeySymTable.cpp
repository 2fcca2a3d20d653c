#include "desktop/x11/KeySymTable.h"

#include <algorithm>
#include <array>

namespace kelvaro::x11 {
namespace {

// The symbols of keysymdef.h, written as numbers so that no X header is needed here.
constexpr std::array<KeySymEntry, 110> kTable{{
    {0x0061, 0},    // a
    {0x0073, 1},    // s
    {0x0064, 2},    // d
    {0x0066, 3},    // f
    {0x0068, 4},    // h
    {0x0067, 5},    // g
    {0x007a, 6},    // z
    {0x0078, 7},    // x
    {0x0063, 8},    // c
    {0x0076, 9},    // v
    {0x0062, 11},   // b
    {0x0071, 12},   // q
    {0x0077, 13},   // w
    {0x0065, 14},   // e
    {0x0072, 15},   // r
    {0x0079, 16},   // y
    {0x0074, 17},   // t
    {0x006f, 31},   // o
    {0x0075, 32},   // u
    {0x0069, 34},   // i
    {0x0070, 35},   // p
    {0x006c, 37},   // l
    {0x006a, 38},   // j
    {0x006b, 40},   // k
    {0x006e, 45},   // n
    {0x006d, 46},   // m
    {0x0031, 18},   // 1
    {0x0032, 19},   // 2
    {0x0033, 20},   // 3
    {0x0034, 21},   // 4
    {0x0036, 22},   // 6
    {0x0035, 23},   // 5
    {0x0039, 25},   // 9
    {0x0037, 26},   // 7
    {0x0038, 28},   // 8
    {0x0030, 29},   // 0
    {0x003d, 24},   // equal
    {0x002d, 27},   // minus
    {0x005d, 30},   // bracketright
    {0x005b, 33},   // bracketleft
    {0x0027, 39},   // apostrophe
    {0x003b, 41},   // semicolon
    {0x005c, 42},   // backslash
    {0x002c, 43},   // comma
    {0x002f, 44},   // slash
    {0x002e, 47},   // period
    {0x0060, 50},   // grave
    {0xff0d, 36},   // Return
    {0xff09, 48},   // Tab
    {0xfe20, 48},   // ISO_Left_Tab: Shift+Tab
    {0x0020, 49},   // space
    {0xff08, 51},   // BackSpace
    {0xff1b, 53},   // Escape
    {0xffe4, 54},   // Control_R: right Command
    {0xffe3, 55},   // Control_L: Command
    {0xffe1, 56},   // Shift_L
    {0xffe5, 57},   // Caps_Lock
    {0xffe9, 58},   // Alt_L: Option
    {0xffeb, 59},   // Super_L: Control
    {0xffe2, 60},   // Shift_R
    {0xffea, 61},   // Alt_R
    {0xffec, 62},   // Super_R
    {0xffae, 65},   // KP_Decimal
    {0xffaa, 67},   // KP_Multiply
    {0xffab, 69},   // KP_Add
    {0xff0b, 71},   // Clear
    {0xffaf, 75},   // KP_Divide
    {0xff8d, 76},   // KP_Enter
    {0xffad, 78},   // KP_Subtract
    {0xffbd, 81},   // KP_Equal
    {0xffb0, 82},   // KP_0
    {0xffb1, 83},   // KP_1
    {0xffb2, 84},   // KP_2
    {0xffb3, 85},   // KP_3
    {0xffb4, 86},   // KP_4
    {0xffb5, 87},   // KP_5
    {0xffb6, 88},   // KP_6
    {0xffb7, 89},   // KP_7
    {0xffb8, 91},   // KP_8
    {0xffb9, 92},   // KP_9
    {0xffbe, 122},  // F1
    {0xffbf, 120},  // F2
    {0xffc0, 99},   // F3
    {0xffc1, 118},  // F4
    {0xffc2, 96},   // F5
    {0xffc3, 97},   // F6
    {0xffc4, 98},   // F7
    {0xffc5, 100},  // F8
    {0xffc6, 101},  // F9
    {0xffc7, 109},  // F10
    {0xffc8, 103},  // F11
    {0xffc9, 111},  // F12
    {0xffca, 105},  // F13
    {0xffcb, 107},  // F14
    {0xffcc, 113},  // F15
    {0xffcd, 106},  // F16
    {0xffce, 64},   // F17
    {0xffcf, 79},   // F18
    {0xffd0, 80},   // F19
    {0xffd1, 90},   // F20
    {0xff63, 114},  // Insert, where a Mac keyboard has Help
    {0xff50, 115},  // Home
    {0xff55, 116},  // Prior: Page Up
    {0xffff, 117},  // Delete: forward delete
    {0xff57, 119},  // End
    {0xff56, 121},  // Next: Page Down
    {0xff51, 123},  // Left
    {0xff53, 124},  // Right
    {0xff54, 125},  // Down
    {0xff52, 126},  // Up
}};

}  // namespace

std::span<const KeySymEntry> keySymTable() {
    return kTable;
}

std::optional<KeyCode> keyCodeForKeySym(std::uint32_t keySym) {
    // Upper-case Latin letters name the same key as their lower-case symbols.
    if (keySym >= 0x41 && keySym <= 0x5a) keySym += 0x20;
    const auto found = std::find_if(kTable.begin(), kTable.end(),
                                    [&](const KeySymEntry& e) { return e.keySym == keySym; });
    if (found == kTable.end()) return std::nullopt;
    return found->keyCode;
}

std::optional<std::uint32_t> keySymForKeyCode(KeyCode keyCode) {
    // The first symbol of a code is the key's own (Tab before Shift+Tab).
    const auto found = std::find_if(kTable.begin(), kTable.end(),
                                    [&](const KeySymEntry& e) { return e.keyCode == keyCode; });
    if (found == kTable.end()) return std::nullopt;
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
