// The fakes behind the application's tests: what they record and how their control side answers.
#include <gtest/gtest.h>

#include "platform/fake/FakePlatform.h"

namespace kelvaro {
namespace {

TEST(FakePlatformTest, RefusedShortcutLeavesNothingRegisteredAndPressesReachOnlyRegistered) {
    FakeHotkeys hotkeys;
    const HotkeyId id{0x4B4C5652, 1};
    int presses = 0;
    auto subscription = hotkeys.pressed.connect([&](HotkeyId pressed) {
        EXPECT_EQ(pressed, id);
        ++presses;
    });
    ASSERT_EQ(hotkeys.registerHotkey(id, 49, 4096), HotkeyAnswer::granted);
    hotkeys.takeByOtherApplication(9, 768);
    EXPECT_EQ(hotkeys.registerHotkey(id, 9, 768), HotkeyAnswer::refused);
    EXPECT_EQ(hotkeys.registeredCount(), 0u);
    EXPECT_FALSE(hotkeys.press(49, 4096));
    ASSERT_EQ(hotkeys.registerHotkey(id, 49, 4096), HotkeyAnswer::granted);
    EXPECT_TRUE(hotkeys.press(49, 4096));
    EXPECT_EQ(presses, 1);
}

TEST(FakePlatformTest, KeyObserverLivesAsLongAsItsSubscriptionAndCanBeRefused) {
    FakeScheduler scheduler;
    FakeKeyEvents keyEvents(scheduler);
    std::vector<KeyEvent> seen;
    {
        auto observer = keyEvents.observeKeyDowns([&](const KeyEvent& e) { seen.push_back(e); });
        ASSERT_TRUE(observer);
        keyEvents.typeKeyDown({keycode::v, modifier::command, "v"});
    }
    keyEvents.typeKeyDown({keycode::a, 0, "a"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].keyCode, keycode::v);
    keyEvents.refuseObserver();
    EXPECT_FALSE(keyEvents.observeKeyDowns([](const KeyEvent&) {}));
}

// The observer sees the application's own posted key-downs as the real one does, after the post
// returns: on the next turn, or as late as the backend holds the keystroke back.
TEST(FakePlatformTest, KeyObserverSeesPostedKeyDownsLater) {
    FakeScheduler scheduler;
    FakeKeyEvents keyEvents(scheduler);
    std::vector<KeyEvent> seen;
    auto observer = keyEvents.observeKeyDowns([&](const KeyEvent& e) { seen.push_back(e); });
    const KeyEvent paste{keycode::v, modifier::command, "v"};
    ASSERT_TRUE(keyEvents.postKeyEvent(paste, KeyDirection::down));
    ASSERT_TRUE(keyEvents.postKeyEvent(paste, KeyDirection::up));
    EXPECT_TRUE(seen.empty());
    scheduler.runPending();
    EXPECT_EQ(seen, std::vector<KeyEvent>{paste});

    keyEvents.setEchoDelay(Seconds(1));
    ASSERT_TRUE(keyEvents.postKeyEvent(paste, KeyDirection::down));
    scheduler.advance(0.9);
    EXPECT_EQ(seen.size(), 1u);
    scheduler.advance(0.1);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(FakePlatformTest, WindowsAreCreatedOncePerRoleAndOneAtATimeIsKey) {
    FakeWindows windows;
    Window& panel = windows.createWindow({WindowRole::panel, {360, 480}, {}});
    Window& again = windows.createWindow({WindowRole::panel, {1, 1}, {}});
    EXPECT_EQ(&panel, &again);
    EXPECT_EQ(windows.creations(WindowRole::panel), 1);
    EXPECT_EQ(panel.frame(), (Rect{0, 0, 360, 480}));
    EXPECT_EQ(windows.window(WindowRole::preview), nullptr);

    Window& prefs = windows.createWindow({WindowRole::preferences, {520, 420}, "Settings"});
    panel.makeKeyAndOrderFront();
    prefs.makeKeyAndOrderFront();
    EXPECT_FALSE(panel.isKey());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(windows.keyWindow(), &prefs);

    int outside = 0;
    auto monitor = windows.installOutsideClickMonitor([&] { ++outside; });
    windows.clickOutside();
    monitor.reset();
    windows.clickOutside();
    EXPECT_EQ(outside, 1);
}

TEST(FakePlatformTest, ScreenContainingAPointTakesEachEdgeOnce) {
    FakeScreens screens;
    screens.setScreens(
        {{{0, 0, 1440, 900}, {0, 0, 1440, 876}}, {{1440, 0, 1920, 1080}, {1440, 0, 1920, 1056}}},
        0);
    EXPECT_EQ(screens.screenContaining({1439.5, 10})->frame.x, 0);
    EXPECT_EQ(screens.screenContaining({1440, 10})->frame.x, 1440);
    EXPECT_FALSE(screens.screenContaining({-1, 10}));
    screens.setScreens({}, std::nullopt);
    EXPECT_FALSE(screens.mainScreen());
}

TEST(FakePlatformTest, AlertsAnswerFromTheScriptAndSheetsWaitForTheTest) {
    FakeAlerts alerts;
    AlertRequest twoButtons;
    twoButtons.buttons = {"A", "B"};
    alerts.script(1, true);
    EXPECT_EQ(alerts.runModal(twoButtons), (AlertResponse{1, true}));
    EXPECT_EQ(alerts.runModal(twoButtons), (AlertResponse{0, false}));

    FakeWindows windows;
    Window& parent = windows.createWindow({WindowRole::preferences, {520, 420}, {}});
    std::optional<AlertResponse> answer;
    alerts.beginSheet(parent, twoButtons, [&](AlertResponse r) { answer = r; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(alerts.shown().back().sheetParent, &parent);
    EXPECT_TRUE(alerts.endSheet(AlertResponse{1, false}));
    EXPECT_EQ(answer, (AlertResponse{1, false}));
    EXPECT_FALSE(alerts.endSheet());
}

TEST(FakePlatformTest, JournalKeepsTheOrderOfCallsAcrossPorts) {
    FakePlatform fake;
    Platform platform = fake.platform();
    platform.application.becomeAccessory();
    platform.statusItem.show();
    platform.hotkeys.registerHotkey({1, 1}, 49, 4096);
    EXPECT_EQ(fake.journal.entries(),
              (std::vector<std::string>{"application.becomeAccessory", "statusItem.show",
                                        "hotkeys.register"}));
}

TEST(FakePlatformTest, MeasuredHeightGrowsWithWrappedLines) {
    FakeTextMeasurer measurer;
    EXPECT_DOUBLE_EQ(measurer.textHeight("short", TextFont::system, 12, 460), 14.4);
    // 460 points hold 76 characters of 6 points: 100 characters take two lines.
    EXPECT_DOUBLE_EQ(
        measurer.textHeight(std::string(100, 'x') + "\n\nx", TextFont::system, 12, 460), 4 * 14.4);
    EXPECT_EQ(measurer.lastCall().width, 460);
}

}  // namespace
}  // namespace kelvaro
