#include "desktop/views/QtKeys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kelvaro {
namespace {

// Qt's keys and modifiers as the core hears them; Ctrl is Command, Super is Control.
struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    int keyCode;  // -1: a key the table does not know
    ModifierFlags flags;
    std::string characters;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

const KeyCase kKeyCases[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier, "\r", keycode::returnKey, 0, ""},
    {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", keycode::escape, 0, ""},
    {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", keycode::tab, 0, ""},
    {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, "", keycode::tab, modifier::shift, ""},
    {"Space", Qt::Key_Space, Qt::NoModifier, " ", keycode::space, 0, " "},
    {"Down", Qt::Key_Down, Qt::KeypadModifier, "", keycode::downArrow, modifier::numericPad, ""},
    {"Up", Qt::Key_Up, Qt::NoModifier, "", keycode::upArrow, 0, ""},
    {"CtrlBackspace", Qt::Key_Backspace, Qt::ControlModifier, "\b", keycode::deleteBackward,
     modifier::command, ""},
    {"CtrlP", Qt::Key_P, Qt::ControlModifier, "\x10", 35, modifier::command, "p"},
    {"Ctrl1", Qt::Key_1, Qt::ControlModifier, "1", 18, modifier::command, "1"},
    {"Ctrl0", Qt::Key_0, Qt::ControlModifier, "0", 29, modifier::command, "0"},
    {"CtrlShiftV", Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, "\x16", keycode::v,
     modifier::command | modifier::shift, "V"},
    {"SuperSpace", Qt::Key_Space, Qt::MetaModifier, " ", keycode::space, modifier::control, " "},
    {"AltA", Qt::Key_A, Qt::AltModifier, "a", keycode::a, modifier::option, "a"},
    {"F5", Qt::Key_F5, Qt::NoModifier, "", 96, 0, ""},
    {"ShiftOne", Qt::Key_Exclam, Qt::ShiftModifier, "!", 18, modifier::shift, "!"},
    {"Accented", Qt::Key_Eacute, Qt::NoModifier, "é", -1, 0, ""},
};

class QtKeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(QtKeysTest, TranslatesToTheNeutralKey) {
    const KeyCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.text);
    const auto key = neutralKeyEvent(event);
    if (c.keyCode < 0) {
        EXPECT_FALSE(key.has_value());
        return;
    }
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->keyCode, c.keyCode);
    EXPECT_EQ(key->modifiers, c.flags);
    EXPECT_EQ(key->characters, c.characters);
}

INSTANTIATE_TEST_SUITE_P(Keys, QtKeysTest, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& test) {
                             return std::string(test.param.name);
                         });

TEST(QtKeys, ModifierKeysAloneAreNoKey) {
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_FALSE(neutralKeyEvent(shift).has_value());
}

}  // namespace
}  // namespace kelvaro
