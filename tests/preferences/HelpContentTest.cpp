#include <gtest/gtest.h>

#include "PreferencesFixture.h"

namespace kelvaro {
namespace {

class HelpContentTest : public PreferencesFixture {};

TEST_F(HelpContentTest, ShortcutRowsInOrderWithTheStoredShortcutFirst) {
    const std::vector<HelpShortcutRow> expected{
        {"Open Kelvaro panel", "Super+Space"},
        {"Navigate clips", "Up / Down"},
        {"Cycle filter tabs (wraps around)", "Tab / Shift+Tab"},
        {"Paste selected clip", "Return"},
        {"Paste clip at that position", "Ctrl+1 – Ctrl+0"},
        {"Preview (search field empty)", "Space"},
        {"Pin / unpin selected clip", "Ctrl+P"},
        {"Delete selected clip", "Ctrl+Backspace"},
        {"Close panel", "Esc"},
    };
    EXPECT_EQ(model().help().shortcutRows(), expected);
}

TEST_F(HelpContentTest, FirstRowFollowsTheStoredShortcutWhileTheFirstTipNamesTheDefault) {
    int changes = 0;
    Subscription s = model().help().changed.connect([&] { ++changes; });
    settings.setHotkey(9, 768, "V");
    EXPECT_GT(changes, 0);
    EXPECT_EQ(model().help().shortcutRows().front().keycap, "Ctrl+Shift+V");
    const std::string firstTip = model().help().tips()[0];
    EXPECT_EQ(
        firstTip,
        "• The \"Open Kelvaro\" shortcut is customizable — open the Shortcuts tab, click the "
        "shortcut field, and press any modifier+key combination (Ctrl, Alt, Shift, Super). Press "
        "Esc to cancel, or use Reset to restore the default Super+Space.");
    // The key is named by its code, whatever label an earlier version stored with it.
    settings.setHotkey(9, 256, "");
    EXPECT_EQ(model().help().shortcutRows().front().keycap, "Ctrl+V");
    settings.setHotkey(36, 256, "↩");
    EXPECT_EQ(model().help().shortcutRows().front().keycap, "Ctrl+Return");
}

}  // namespace
}  // namespace kelvaro
