#include <gtest/gtest.h>

#include <set>

#include "desktop/x11/KeySymTable.h"
#include "desktop/x11/X11KeyEvents.h"
#include "desktop/x11/XKeyboard.h"
#include "platform/Hotkeys.h"

namespace kelvaro::x11 {
namespace {

TEST(KeySymTableTest, KnownKeysBothWays) {
    struct Pair {
        std::uint32_t keySym;
        KeyCode keyCode;
    };
    for (const Pair& pair :
         {Pair{0x20, keycode::space}, Pair{0x76, keycode::v}, Pair{0x61, keycode::a},
          Pair{0xff0d, keycode::returnKey}, Pair{0xff8d, keycode::keypadEnter},
          Pair{0xff09, keycode::tab}, Pair{0xff1b, keycode::escape},
          Pair{0xff08, keycode::deleteBackward}, Pair{0xff51, keycode::leftArrow},
          Pair{0xff52, keycode::upArrow}, Pair{0xff53, keycode::rightArrow},
          Pair{0xff54, keycode::downArrow}, Pair{0xffbe, 122}, Pair{0xffc9, 111}, Pair{0xffff, 117},
          Pair{0xff55, 116}, Pair{0xff56, 121}, Pair{0x31, 18}, Pair{0x30, 29}}) {
        EXPECT_EQ(keyCodeForKeySym(pair.keySym), pair.keyCode) << std::hex << pair.keySym;
        EXPECT_EQ(keySymForKeyCode(pair.keyCode), pair.keySym) << pair.keyCode;
    }
    EXPECT_EQ(keyCodeForKeySym(0x56), keycode::v) << "upper case names the same key";
    EXPECT_EQ(keyCodeForKeySym(0xfe20), keycode::tab) << "Shift+Tab is the Tab key";
    EXPECT_EQ(keySymForKeyCode(keycode::tab), 0xff09u);
    EXPECT_EQ(keyCodeForKeySym(0x1008ff13), std::nullopt) << "a media key";
    EXPECT_EQ(keySymForKeyCode(127), std::nullopt);
}

TEST(KeySymTableTest, EachSymbolOnceAndEveryCodeBackToItsFirstSymbol) {
    std::set<std::uint32_t> symbols;
    for (const KeySymEntry& entry : keySymTable()) {
        EXPECT_TRUE(symbols.insert(entry.keySym).second) << std::hex << entry.keySym;
        const auto back = keySymForKeyCode(entry.keyCode);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(keyCodeForKeySym(*back), entry.keyCode);
    }
}

TEST(KeySymTableTest, CharactersOfLatinSymbolsOnly) {
    EXPECT_EQ(charactersOfKeySym(0x76), "v");
    EXPECT_EQ(charactersOfKeySym(0xe9), "\xc3\xa9");
    EXPECT_EQ(charactersOfKeySym(0xff0d), "");
}

TEST(ModifierTableTest, CarbonMasksAndFlagsFollowTheLinuxConvention) {
    EXPECT_EQ(flagsForCarbonMask(carbon::control), modifier::control);
    EXPECT_EQ(flagsForCarbonMask(carbon::command | carbon::shift),
              modifier::command | modifier::shift);
    EXPECT_EQ(flagsForCarbonMask(carbon::option | 1), modifier::option) << "other bits ignored";
    // Command is Ctrl, Control is Super, Option is Alt.
    const auto leftKeyOf = [](ModifierFlags flag) {
        for (const ModifierRole& role : modifierRoles()) {
            if (role.flag == flag) return role.leftKeySym;
        }
        return 0u;
    };
    EXPECT_EQ(leftKeyOf(modifier::command), 0xffe3u);  // Control_L
    EXPECT_EQ(leftKeyOf(modifier::control), 0xffebu);  // Super_L
    EXPECT_EQ(leftKeyOf(modifier::option), 0xffe9u);   // Alt_L
    EXPECT_EQ(leftKeyOf(modifier::shift), 0xffe1u);    // Shift_L
}

TEST(TerminalTest, TerminalsAreKnownByEitherClassName) {
    EXPECT_TRUE(X11KeyEvents::isTerminal("xterm", "XTerm"));
    EXPECT_TRUE(X11KeyEvents::isTerminal("gnome-terminal-server", "Gnome-terminal"));
    EXPECT_TRUE(X11KeyEvents::isTerminal("urxvt", "URxvt"));
    EXPECT_TRUE(X11KeyEvents::isTerminal("konsole", "konsole"));
    // A Wayland toplevel has one name, its app id.
    EXPECT_TRUE(X11KeyEvents::isTerminal("foot", "foot"));
    EXPECT_TRUE(X11KeyEvents::isTerminal("org.gnome.Console", "org.gnome.Console"));
    EXPECT_FALSE(X11KeyEvents::isTerminal("gedit", "Gedit"));
    EXPECT_FALSE(X11KeyEvents::isTerminal("", ""));
}

}  // namespace
}  // namespace kelvaro::x11
