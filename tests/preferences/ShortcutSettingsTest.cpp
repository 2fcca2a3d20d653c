#include <gtest/gtest.h>

#include "PreferencesFixture.h"
#include "keyboard/KeyDisplay.h"

namespace kelvaro {
namespace {

constexpr ModifierFlags kCommand = modifier::command;
constexpr ModifierFlags kShift = modifier::shift;

class ShortcutSettingsTest : public PreferencesFixture {
protected:
    void SetUp() override {
        // The application registered the stored shortcut at start.
        ASSERT_EQ(hotkeys.registerHotkey(49, 4096), HotkeyAnswer::granted);
    }
    HotkeyRecorder& recorder() { return model().shortcuts().recorder(); }
    bool type(KeyCode code, ModifierFlags flags, std::string characters = {},
              std::string nativeName = {}) {
        return recorder().keyDown({code, flags, std::move(characters), std::move(nativeName)});
    }
};

TEST_F(ShortcutSettingsTest, ShowsTheStoredShortcutAndRecordsANewOne) {
    EXPECT_EQ(recorder().buttonText(), "Super+Space");
    EXPECT_FALSE(recorder().isResetEnabled());

    EXPECT_EQ(recorder().buttonLook().fill, Color::named(ColorRole::secondary, 0.2));
    EXPECT_EQ(recorder().buttonLook().outlineWidth, 0);

    recorder().click();
    EXPECT_TRUE(recorder().isRecording());
    EXPECT_EQ(recorder().buttonText(), "Recording… (Esc to cancel)");
    EXPECT_EQ(recorder().buttonLook().fill, accentGreen.withOpacity(0.25));
    EXPECT_EQ(recorder().buttonLook().outline, accentGreen);
    EXPECT_EQ(recorder().buttonLook().outlineWidth, 1.5);

    EXPECT_TRUE(type(keycode::v, kCommand | kShift, "v"));
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_EQ(recorder().buttonText(), "Ctrl+Shift+V");
    EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{9, 768}));
    EXPECT_EQ(fake.userDefaults.intValue(keys::hotkeyKeyCode), 9);
    EXPECT_EQ(fake.userDefaults.intValue(keys::hotkeyModifiers), 768);
    EXPECT_EQ(fake.userDefaults.stringValue(keys::hotkeyLabel), "V");
    EXPECT_TRUE(recorder().isResetEnabled());
    // Help's first row shows it at once.
    EXPECT_EQ(model().help().shortcutRows().front().keycap, "Ctrl+Shift+V");
}

TEST_F(ShortcutSettingsTest, KeysWithoutModifierBeepAndRecordingGoesOn) {
    recorder().click();
    EXPECT_TRUE(type(keycode::v, 0, "v"));
    EXPECT_TRUE(type(keycode::v, modifier::capsLock, "v"));  // Caps Lock is no modifier
    EXPECT_EQ(fake.sounds.beeps(), 2);
    EXPECT_TRUE(recorder().isRecording());
    EXPECT_EQ(recorder().buttonText(), "Recording… (Esc to cancel)");
    EXPECT_EQ(fake.hotkeys.registerCalls(), 1);  // only the one at start
}

TEST_F(ShortcutSettingsTest, EscapeStopsRecordingWithOrWithoutModifiers) {
    for (ModifierFlags flags : {ModifierFlags{0}, kCommand}) {
        recorder().click();
        EXPECT_TRUE(type(keycode::escape, flags));
        EXPECT_FALSE(recorder().isRecording());
    }
    EXPECT_EQ(recorder().buttonText(), "Super+Space");
    EXPECT_EQ(fake.hotkeys.registerCalls(), 1);
    EXPECT_EQ(fake.sounds.beeps(), 0);
}

TEST_F(ShortcutSettingsTest, LabelIsTheKeyNameElseTheNativeNameElseTheCharactersElseTheCode) {
    struct Case {
        KeyCode code;
        ModifierFlags flags;
        const char* characters;
        const char* nativeName;
        const char* label;
        const char* shown;
    };
    const std::vector<Case> cases{
        {keycode::f5, kCommand, "", "", "F5", "Ctrl+F5"},
        {keycode::a, kShift, "a", "", "A", "Shift+A"},  // Shift as the only modifier
        {keycode::returnKey, kCommand, "", "", "Return", "Ctrl+Return"},
        {keycode::keypad8, modifier::control, "8", "", "Keypad 8", "Super+Keypad 8"},
        {keycode::native(0x1008ff14), modifier::control, "", "XF86AudioPlay", "XF86AudioPlay",
         "Super+XF86AudioPlay"},                                      // outside the key table
        {10, modifier::option, "ß", "", "SS", "Alt+SS"},              // upper case may be longer
        {127, modifier::control, "", "", "Key 127", "Super+Key 127"}  // no name, no characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        recorder().click();
        type(c.code, c.flags, c.characters, c.nativeName);
        EXPECT_EQ(settings.hotkeyLabel(), c.label);
        EXPECT_EQ(recorder().buttonText(), c.shown);
        EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{c.code, carbonModifiers(c.flags)}));
    }
}

TEST_F(ShortcutSettingsTest, AKeyWithoutAnyNameIsRefusedVisiblyAndRecordingGoesOn) {
    recorder().click();
    recorder().unknownKeyDown();
    ASSERT_EQ(fake.alerts.shown().size(), 1u);
    EXPECT_EQ(fake.alerts.shown().back().request.message, "Key not supported");
    EXPECT_TRUE(recorder().isRecording());
    EXPECT_EQ(fake.hotkeys.registerCalls(), 1);  // only the one at start
    EXPECT_TRUE(type(keycode::v, kCommand, "v"));
    EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{keycode::v, carbon::command}));

    recorder().unknownKeyDown();  // not recording: nothing
    EXPECT_EQ(fake.alerts.shown().size(), 1u);
}

TEST_F(ShortcutSettingsTest, RefusedCombinationBringsThePreviousShortcutBack) {
    fake.hotkeys.takeByOtherApplication(9, 768);
    recorder().click();
    type(keycode::v, kCommand | kShift, "v");
    ASSERT_EQ(fake.alerts.shown().size(), 1u);
    const FakeAlerts::Shown& shown = fake.alerts.shown().back();
    EXPECT_EQ(shown.sheetParent, nullptr);  // modal
    EXPECT_EQ(shown.request.message, "Shortcut unavailable");
    EXPECT_EQ(shown.request.informativeText,
              "That key combination is already in use by the desktop or another application. "
              "Please try a different one.");
    EXPECT_EQ(shown.request.style, AlertStyle::warning);
    EXPECT_EQ(shown.request.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{49, 4096}));
    EXPECT_EQ(recorder().buttonText(), "Super+Space");
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::hotkeyKeyCode));
    EXPECT_TRUE(fake.hotkeys.press(49, 4096));
}

// A desktop's shortcuts service may ask the user before it answers: the combination waits, and
// the answer settles it as an immediate one would.
TEST_F(ShortcutSettingsTest, ACombinationWaitsForTheDesktopsAnswer) {
    fake.hotkeys.answerLater();
    recorder().click();
    EXPECT_TRUE(type(keycode::v, kCommand | kShift, "v"));
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_TRUE(recorder().isWaitingForDesktop());
    EXPECT_EQ(recorder().buttonText(), "Waiting for the desktop…");
    EXPECT_FALSE(recorder().isResetEnabled());
    EXPECT_EQ(recorder().note(), "The desktop is asked for this shortcut and may ask you first.");
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::hotkeyKeyCode)) << "nothing stored yet";
    recorder().click();
    EXPECT_FALSE(recorder().isRecording()) << "no new recording while waiting";

    int changes = 0;
    const Subscription watch = recorder().changed.connect([&] { ++changes; });
    ASSERT_TRUE(fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::granted, "Meta+K"));
    EXPECT_GT(changes, 0);
    EXPECT_FALSE(recorder().isWaitingForDesktop());
    EXPECT_EQ(recorder().buttonText(), "Ctrl+Shift+V");
    EXPECT_EQ(settings.hotkeyLabel(), "V");
    EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{9, 768}));
    // The desktop chose other keys: the tab says which.
    EXPECT_EQ(recorder().note(),
              "The desktop opens Kelvaro with Meta+K; change it in the desktop's shortcut "
              "settings.");
    fake.hotkeys.rebind(HotkeyManager::kHotkeyId, "");
    EXPECT_EQ(recorder().note(),
              "The desktop has bound no key to it yet: choose one in its shortcut settings.");
    EXPECT_TRUE(fake.alerts.shown().empty());
}

TEST_F(ShortcutSettingsTest, ALaterRefusalBringsThePreviousShortcutBackWithTheAlert) {
    fake.hotkeys.answerLater();
    recorder().click();
    type(keycode::v, kCommand | kShift, "v");
    fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::refused);
    ASSERT_EQ(fake.alerts.shown().size(), 1u);
    EXPECT_EQ(fake.alerts.shown()[0].request.message, "Shortcut unavailable");
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::hotkeyKeyCode));
    // The shortcut in force before is asked for again, and the recorder waits no more.
    EXPECT_EQ(fake.hotkeys.pending(HotkeyManager::kHotkeyId), (FakeHotkeys::Combination{49, 4096}));
    EXPECT_FALSE(recorder().isWaitingForDesktop());
    EXPECT_EQ(recorder().buttonText(), "Super+Space");
    fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::granted);
    EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{49, 4096}));
    EXPECT_EQ(fake.alerts.shown().size(), 1u);
    EXPECT_EQ(recorder().note(), "");

    // A reset the desktop refuses later keeps the shortcut before, silently.
    settings.setHotkey(9, 768, "V");
    hotkeys.registerHotkey(9, 768);
    fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::granted);
    recorder().reset();
    EXPECT_TRUE(recorder().isWaitingForDesktop());
    fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::refused);
    EXPECT_EQ(fake.hotkeys.pending(HotkeyManager::kHotkeyId), (FakeHotkeys::Combination{9, 768}));
    EXPECT_EQ(settings.hotkeyLabel(), "V");
    EXPECT_EQ(fake.alerts.shown().size(), 1u);
}

TEST_F(ShortcutSettingsTest, WithoutAnyShortcutServiceTheChoiceIsKeptAndTheTabSaysWhatToDo) {
    fake.hotkeys.offerNoShortcuts();
    recorder().click();
    type(keycode::v, kCommand | kShift, "v");
    EXPECT_TRUE(fake.alerts.shown().empty());
    EXPECT_EQ(settings.hotkeyLabel(), "V");
    EXPECT_EQ(recorder().note(),
              "This desktop gives applications no global shortcut: bind a key of the desktop's "
              "shortcut settings to \"kelvaro toggle\".");

    fake.hotkeys.offerNoShortcuts(false);
    fake.hotkeys.takeByOtherApplication(49, 4096);
    hotkeys.registerHotkey(49, 4096);
    EXPECT_EQ(recorder().note(),
              "No shortcut is active: the desktop or another application holds it. Record "
              "another, or bind a key of the desktop's shortcut settings to \"kelvaro toggle\".");
}

TEST_F(ShortcutSettingsTest, WithoutTheApplicationNothingIsTriedOrStored) {
    running = false;
    recorder().click();
    type(keycode::v, kCommand, "v");
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_EQ(fake.hotkeys.registerCalls(), 1);
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::hotkeyLabel));
}

TEST_F(ShortcutSettingsTest, ResetRestoresTheDefaultOrKeepsTheShortcutWhenRefused) {
    settings.setHotkey(9, 768, "V");
    ASSERT_EQ(hotkeys.registerHotkey(9, 768), HotkeyAnswer::granted);
    ASSERT_TRUE(recorder().isResetEnabled());

    fake.hotkeys.takeByOtherApplication(49, 4096);
    recorder().reset();
    EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{9, 768}));
    EXPECT_EQ(settings.hotkeyLabel(), "V");
    EXPECT_TRUE(fake.alerts.shown().empty());

    fake.hotkeys.release(49, 4096);
    recorder().reset();
    EXPECT_EQ(activeShortcut(), (FakeHotkeys::Combination{49, 4096}));
    EXPECT_EQ(settings.hotkeyKeyCode(), 49);
    EXPECT_EQ(settings.hotkeyModifiers(), 4096);
    EXPECT_EQ(settings.hotkeyLabel(), "Space");
    EXPECT_FALSE(recorder().isResetEnabled());
}

TEST_F(ShortcutSettingsTest, ResetIsDisabledOnlyForControlSpace) {
    // Another label for the default combination still counts as the default.
    settings.setHotkey(49, 4096, "Leertaste");
    EXPECT_FALSE(recorder().isResetEnabled());
    settings.setHotkey(49, 256, "Space");
    EXPECT_TRUE(recorder().isResetEnabled());
}

TEST_F(ShortcutSettingsTest, LeavingTheTabOrClosingStopsRecording) {
    selection.setSelection(SettingsTab::shortcuts);
    recorder().click();
    selection.setSelection(SettingsTab::help);
    EXPECT_FALSE(recorder().isRecording());
    // Keys are no longer taken.
    EXPECT_FALSE(type(keycode::v, kCommand, "v"));

    selection.setSelection(SettingsTab::shortcuts);
    recorder().click();
    model().viewDisappeared();
    EXPECT_FALSE(recorder().isRecording());

    // A second click stops it too.
    recorder().click();
    recorder().click();
    EXPECT_FALSE(recorder().isRecording());
}

TEST_F(ShortcutSettingsTest, SwitchesWriteTheirKeys) {
    ShortcutSettings& tab = model().shortcuts();
    EXPECT_TRUE(tab.directPaste());
    EXPECT_TRUE(tab.tabCycling());
    int changes = 0;
    Subscription s = tab.changed.connect([&] { ++changes; });
    tab.setDirectPaste(false);
    tab.setTabCycling(false);
    EXPECT_EQ(fake.userDefaults.boolValue(keys::enableDirectPaste), false);
    EXPECT_EQ(fake.userDefaults.boolValue(keys::enableTabCycling), false);
    EXPECT_FALSE(tab.directPaste());
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace kelvaro
