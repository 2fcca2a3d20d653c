// How keys and shortcuts are written: the Linux table every label uses, and the macOS table with
// the glyphs, both through the same functions.
#include <gtest/gtest.h>

#include "keyboard/KeyDisplay.h"
#include "keyboard/Shortcut.h"

namespace kelvaro {
namespace {

TEST(KeyDisplayTest, ModifierFlagsBecomeCarbonMasks) {
    struct Case {
        ModifierFlags flags;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {0, 0},
        {modifier::capsLock | modifier::function | modifier::numericPad | modifier::help, 0},
        {modifier::control, 4096},
        {modifier::command | modifier::shift, 768},
        {modifier::command | modifier::control, 4352},
        {modifier::command | modifier::option | modifier::control, 6400},
        {modifier::command | modifier::option | modifier::control | modifier::shift |
             modifier::capsLock,
         6912},
    };
    for (const Case& c : cases) EXPECT_EQ(carbonModifiers(c.flags), c.mask) << c.mask;
}

TEST(KeyDisplayTest, EachModifierInTheOrderOfEachPlatform) {
    struct Case {
        std::uint32_t mask;
        const char* onLinux;
        const char* onMac;
    };
    const Case cases[] = {
        {0, "", ""},
        {carbon::command, "Ctrl+", "⌘"},
        {carbon::option, "Alt+", "⌥"},
        {carbon::shift, "Shift+", "⇧"},
        {carbon::control, "Super+", "⌃"},
        {carbon::command | carbon::shift, "Ctrl+Shift+", "⇧⌘"},
        {carbon::command | carbon::control, "Ctrl+Super+", "⌃⌘"},
        {6912, "Ctrl+Alt+Shift+Super+", "⌃⌥⇧⌘"},
        {1 | 8 | 1024, "", ""},  // bits of no modifier add nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(modifierText(c.mask, linuxKeyDisplay()), c.onLinux) << c.mask;
        EXPECT_EQ(modifierText(c.mask, macKeyDisplay()), c.onMac) << c.mask;
    }
    EXPECT_EQ(modifierList(linuxKeyDisplay()), "Ctrl, Alt, Shift, Super");
    EXPECT_EQ(modifierList(macKeyDisplay()), "⌃, ⌥, ⇧, ⌘");
    EXPECT_EQ(&platformKeyDisplay(), &linuxKeyDisplay());
}

TEST(KeyDisplayTest, NamedKeysOnLinuxAndOnMacOS) {
    namespace kc = keycode;
    struct Case {
        KeyCode code;
        const char* onLinux;
        const char* onMac;  // empty: the stored label shows
    };
    const Case cases[] = {
        {kc::returnKey, "Return", "↩"},
        {kc::keypadEnter, "Keypad Enter", "↩"},
        {kc::tab, "Tab", "⇥"},
        {kc::space, "Space", "Space"},
        {kc::deleteBackward, "Backspace", "⌫"},
        {kc::forwardDelete, "Delete", "⌦"},
        {kc::escape, "Esc", "⎋"},
        {kc::home, "Home", "Home"},
        {kc::end, "End", "End"},
        {kc::pageUp, "Page Up", "PgUp"},
        {kc::pageDown, "Page Down", "PgDn"},
        {kc::leftArrow, "Left", "←"},
        {kc::rightArrow, "Right", "→"},
        {kc::downArrow, "Down", "↓"},
        {kc::upArrow, "Up", "↑"},
        {kc::f1, "F1", "F1"},
        {kc::f5, "F5", "F5"},
        {kc::f12, "F12", "F12"},
        {kc::f13, "F13", ""},
        {kc::f20, "F20", ""},
        {kc::help, "Insert", ""},
        {kc::a, "A", ""},
        {kc::v, "V", ""},
        {kc::digit1, "1", ""},
        {kc::digit0, "0", ""},
        {kc::slash, "/", ""},
        {kc::keypad8, "Keypad 8", ""},
        {kc::keypadPlus, "Keypad +", ""},
        {127, "", ""},
        {keycode::native(0x1008ff14), "", ""},  // outside the table: its stored label shows
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyName(c.code, linuxKeyDisplay()), c.onLinux) << c.code;
        EXPECT_EQ(keyName(c.code, macKeyDisplay()), c.onMac) << c.code;
    }
}

TEST(KeyDisplayTest, ShortcutsNameTheKeysTheUserPresses) {
    struct Case {
        std::uint32_t mask;
        KeyCode code;
        const char* label;
        const char* onLinux;
        const char* onMac;
    };
    const Case cases[] = {
        {default_shortcut::modifiers, default_shortcut::keyCode, "Space", "Super+Space", "⌃Space"},
        {768, keycode::v, "V", "Ctrl+Shift+V", "⇧⌘V"},
        // A label stored by an earlier version is replaced by the table's name.
        {carbon::command, keycode::returnKey, "↩", "Ctrl+Return", "⌘↩"},
        {carbon::shift, keycode::a, "A", "Shift+A", "⇧A"},
        {carbon::control, keycode::native(0x1008ff14), "XF86AudioPlay", "Super+XF86AudioPlay",
         "⌃XF86AudioPlay"},
        {carbon::control, 105, "Key 105", "Super+F13", "⌃Key 105"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortcutText(c.mask, c.code, c.label, linuxKeyDisplay()), c.onLinux) << c.onLinux;
        EXPECT_EQ(shortcutText(c.mask, c.code, c.label, macKeyDisplay()), c.onMac) << c.onMac;
    }
    EXPECT_EQ(chordText(carbon::command, keycode::p), "Ctrl+P");
    EXPECT_EQ(chordText(carbon::command, keycode::deleteBackward), "Ctrl+Backspace");
    EXPECT_EQ(chordText(carbon::shift, keycode::tab), "Shift+Tab");
}

TEST(KeyDisplayTest, NativeKeyCodesKeepTheirSymbol) {
    for (const std::uint32_t symbol : {0x20u, 0xffffu, 0x1008ff14u, 0x10000e9u}) {
        const KeyCode code = keycode::native(symbol);
        EXPECT_TRUE(keycode::isNative(code)) << symbol;
        EXPECT_EQ(keycode::nativeSymbol(code), symbol);
    }
    EXPECT_FALSE(keycode::isNative(keycode::upArrow));
    EXPECT_FALSE(keycode::isNative(0xffffffffu));
}

}  // namespace
}  // namespace kelvaro
