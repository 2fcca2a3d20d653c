#include <gtest/gtest.h>

#include "PreferencesFixture.h"

namespace kelvaro {
namespace {

class HelpContentTest : public PreferencesFixture {};

TEST_F(HelpContentTest, ShortcutRowsInOrderWithTheStoredShortcutFirst) {
    const std::vector<HelpShortcutRow> expected{
        {"Open Kelvaro panel", "⌃Space"},
        {"Navigate clips", "↑ ↓"},
        {"Cycle filter tabs (wraps around)", "Tab / ⇧Tab"},
        {"Paste selected clip", "Return"},
        {"Paste clip at that position", "⌘1 – ⌘0"},
        {"Quick Look preview", "Space"},
        {"Pin / unpin selected clip", "⌘P"},
        {"Delete selected clip", "⌘⌫"},
        {"Close panel", "Esc"},
    };
    EXPECT_EQ(model().help().shortcutRows(), expected);
}

TEST_F(HelpContentTest, FirstRowFollowsTheStoredShortcutWhileTheFirstTipNamesTheDefault) {
    int changes = 0;
    Subscription s = model().help().changed.connect([&] { ++changes; });
    settings.setHotkey(9, 768, "V");
    EXPECT_GT(changes, 0);
    EXPECT_EQ(model().help().shortcutRows().front().keycap, "⇧⌘V");
    const std::string firstTip = model().help().tips()[0];
    EXPECT_EQ(firstTip,
              "• The \"Open Kelvaro\" shortcut is customizable — open the Shortcuts tab, click the "
              "shortcut field, and press any modifier+key combination (⌃, ⌥, ⇧, ⌘). Press Esc to "
              "cancel, or use Reset to restore the default ⌃Space.");
    // A stored empty label is shown as it is.
    settings.setHotkey(9, 256, "");
    EXPECT_EQ(model().help().shortcutRows().front().keycap, "⌘");
}

}  // namespace
}  // namespace kelvaro
