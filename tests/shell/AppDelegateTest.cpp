// Creation, launching and termination of the application, its two subscriptions, the theme and
// the sounds.
#include <gmock/gmock.h>

#include "settings/SettingsCatalogue.h"
#include "shell/ShellFixture.h"
#include "store/HistoryCodec.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using AppDelegateTest = ShellFixture;

TEST_F(AppDelegateTest, CreatingLoadsTheHistoryAndTouchesNoOtherPort) {
    ClipItem earlier;
    earlier.text = "from the last run";
    fake.files.putFile("/home/user/.local/share/com.KEL.Kelvaro/clips.json",
                       encodeHistory(std::vector<ClipItem>{earlier}, JsonWriter::Layout::compact));
    AppDelegate& d = create();
    EXPECT_EQ(AppDelegate::shared(), nullptr);
    EXPECT_THAT(clipTexts(), ElementsAre("from the last run"));
    EXPECT_FALSE(d.clipboardMonitor().isMonitoring());
    EXPECT_THAT(fake.journal.entries(), IsEmpty());
    EXPECT_EQ(fake.scheduler.pendingCount(), 0u);
}

TEST_F(AppDelegateTest, LaunchingRunsItsStepsInOrderAndBuildsThePanelOneTurnLater) {
    AppDelegate& d = create();
    d.applicationDidFinishLaunching();
    EXPECT_EQ(AppDelegate::shared(), &d);
    EXPECT_THAT(fake.journal.entries(),
                ElementsAre("application.becomeAccessory", "application.requestAccessibilityTrust",
                            "statusItem.show", "statusItem.setImage", "statusItem.setImage",
                            "hotkeys.register", "statusItem.setTitle", "appearance.set",
                            "keyEvents.observeKeyDowns"));
    EXPECT_EQ(fake.application.trustPrompts(), 1);
    EXPECT_TRUE(d.clipboardMonitor().isMonitoring());
    EXPECT_EQ(fake.windows.creations(WindowRole::panel), 0);

    fake.scheduler.runPending();
    EXPECT_EQ(fake.windows.creations(WindowRole::panel), 1);
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(AppDelegateTest, FirstLaunchWithEmptySettings) {
    launch();
    EXPECT_TRUE(fake.application.isAccessory());
    EXPECT_EQ(fake.statusItem.symbolName(), "doc.on.clipboard");
    EXPECT_EQ(fake.statusItem.accessibilityDescription(), "Kelvaro");
    EXPECT_EQ(fake.statusItem.title(), "");
    EXPECT_EQ(fake.appearance.current(), AppearanceMode::followSystem);
    EXPECT_EQ(fake.hotkeys.registered(HotkeyManager::kHotkeyId),
              (FakeHotkeys::Combination{49, 4096}));
    copyElsewhere("no sound");
    EXPECT_THAT(fake.sounds.played(), IsEmpty());
}

TEST_F(AppDelegateTest, ACopyRightAfterLaunchIsRecorded) {
    create().applicationDidFinishLaunching();
    fake.pasteboard.copyText("right away");
    fake.scheduler.advance(0.5);
    EXPECT_THAT(clipTexts(), ElementsAre("right away"));
}

TEST_F(AppDelegateTest, ARefusedShortcutAtLaunchIsReportedAndTheStatusItemStillOpensThePanel) {
    fake.hotkeys.takeByOtherApplication(keycode::v, carbon::command | carbon::shift);
    fake.userDefaults.set(keys::hotkeyKeyCode, std::int64_t{keycode::v});
    fake.userDefaults.set(keys::hotkeyModifiers, std::int64_t{carbon::command | carbon::shift});
    AppDelegate& d = launch();
    EXPECT_FALSE(d.hotkeyManager().isRegistered());
    // One line on standard error and one notification, naming the shortcut and the ways out;
    // no modal alert interrupts the start.
    EXPECT_THAT(fake.files.logLines(),
                ElementsAre("Kelvaro: the shortcut Ctrl+Shift+V was refused: another program "
                            "holds it or the desktop declined it; record another in Settings > "
                            "Shortcuts, or bind a key of the desktop to `kelvaro toggle`"));
    ASSERT_EQ(fake.statusItem.messages().size(), 1u);
    EXPECT_EQ(fake.statusItem.messages()[0].title, "Shortcut Ctrl+Shift+V unavailable");
    EXPECT_THAT(fake.statusItem.messages()[0].body,
                ::testing::AllOf(::testing::HasSubstr("Shortcuts tab"),
                                 ::testing::HasSubstr("kelvaro toggle")));
    EXPECT_TRUE(fake.alerts.shown().empty());
    fake.statusItem.click(MouseButton::left);
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(AppDelegateTest, ADesktopThatAnswersTheShortcutLaterIsHeardOutBeforeAnythingIsSaid) {
    fake.hotkeys.answerLater();
    AppDelegate& d = launch();
    EXPECT_EQ(d.hotkeyManager().answer(), HotkeyAnswer::pending);
    EXPECT_TRUE(fake.statusItem.messages().empty());

    fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::refused);
    ASSERT_EQ(fake.statusItem.messages().size(), 1u);
    EXPECT_EQ(fake.statusItem.messages()[0].title, "Shortcut Super+Space unavailable");
    EXPECT_EQ(fake.files.logLines().size(), 1u);

    // Only the launch's answer is reported: a later one is the recorder's to tell.
    d.hotkeyManager().registerHotkey(49, 4096);
    fake.hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::refused);
    EXPECT_EQ(fake.statusItem.messages().size(), 1u);
}

TEST_F(AppDelegateTest, ADesktopWithoutShortcutsIsReportedWithTheWayOut) {
    fake.hotkeys.offerNoShortcuts();
    AppDelegate& d = launch();
    EXPECT_EQ(d.hotkeyManager().answer(), HotkeyAnswer::unavailable);
    EXPECT_THAT(fake.files.logLines(),
                ElementsAre("Kelvaro: this desktop gives applications no global shortcut; bind a "
                            "key of its shortcut settings to `kelvaro toggle`"));
    ASSERT_EQ(fake.statusItem.messages().size(), 1u);
    EXPECT_EQ(fake.statusItem.messages()[0].title, "No global shortcut here");
    EXPECT_THAT(fake.statusItem.messages()[0].body, ::testing::HasSubstr("kelvaro toggle"));
}

TEST_F(AppDelegateTest, AnAcceptedShortcutAtLaunchIsNotReported) {
    launch();
    EXPECT_TRUE(fake.statusItem.messages().empty());
    EXPECT_THAT(fake.files.logLines(), IsEmpty());
}

TEST_F(AppDelegateTest, TheShortcutTogglesThePanel) {
    launch();
    fake.hotkeys.press(49, 4096);
    fake.scheduler.runPending();
    EXPECT_TRUE(panel()->isVisible());
    fake.hotkeys.press(49, 4096);
    fake.scheduler.runPending();
    EXPECT_FALSE(panel()->isVisible());
}

TEST_F(AppDelegateTest, TheTitleFollowsTheHistoryAndTheSettingOnTheNextTurn) {
    launch();
    fake.userDefaults.set(keys::showCountInMenuBar, true);
    EXPECT_EQ(fake.statusItem.title(), "");
    fake.scheduler.runPending();
    EXPECT_EQ(fake.statusItem.title(), " 0");

    fake.pasteboard.copyText("one");
    fake.scheduler.advance(0.5);
    EXPECT_EQ(fake.statusItem.title(), " 1");
    EXPECT_EQ(fake.statusItem.toolTip(), "Kelvaro — 1 clip");
    fake.userDefaults.set(keys::showCountInMenuBar, false);
    fake.scheduler.runPending();
    EXPECT_EQ(fake.statusItem.title(), "");
    EXPECT_EQ(fake.statusItem.toolTip(), "Kelvaro");
}

TEST_F(AppDelegateTest, TheThemeIsReadAtEveryChange) {
    launch();
    const std::pair<DefaultsValue, AppearanceMode> cases[] = {
        {std::string("dark"), AppearanceMode::dark},
        {std::string("light"), AppearanceMode::light},
        {std::string("auto"), AppearanceMode::followSystem},
        {std::string("Dark"), AppearanceMode::followSystem},
        {std::string("sepia"), AppearanceMode::followSystem},
        {std::int64_t{1}, AppearanceMode::followSystem},
    };
    for (const auto& [value, mode] : cases) {
        fake.userDefaults.set(keys::theme, value);
        fake.scheduler.runPending();
        EXPECT_EQ(fake.appearance.current(), mode);
    }
}

TEST_F(AppDelegateTest, TheCopySoundFollowsEveryDeliveredClipWithTheNameReadEachTime) {
    launch();
    fake.userDefaults.set(keys::playSoundOnCopy, true);
    copyElsewhere("one");
    copyElsewhere("one");  // a repeat the store drops still plays
    fake.userDefaults.set(keys::copySoundName, std::string("Submarine"));
    copyElsewhere("two");
    fake.userDefaults.set(keys::copySoundName, std::string("No Such Sound"));
    copyElsewhere("three");
    EXPECT_THAT(clipTexts(), ElementsAre("three", "two", "one"));
    EXPECT_THAT(fake.sounds.played(), ElementsAre("Tink", "Tink", "Submarine"));
}

TEST_F(AppDelegateTest, TheSelectSoundIsReadAtEachCall) {
    AppDelegate& d = launch();
    d.playSelectSoundIfEnabled();
    fake.userDefaults.set(keys::playSoundOnSelect, true);
    d.playSelectSoundIfEnabled();
    fake.userDefaults.set(keys::selectSoundName, std::string("Ping"));
    d.playSelectSoundIfEnabled();
    EXPECT_THAT(fake.sounds.played(), ElementsAre("Pop", "Ping"));
}

TEST_F(AppDelegateTest, TerminatingStopsPollingAndReleasesTheShortcutWithoutSaving) {
    AppDelegate& d = launch();
    copyElsewhere("kept");
    const int writes = fake.files.writeCount();
    d.applicationWillTerminate();
    EXPECT_FALSE(d.clipboardMonitor().isMonitoring());
    EXPECT_EQ(fake.hotkeys.registeredCount(), 0u);
    EXPECT_EQ(fake.files.writeCount(), writes);
    copyElsewhere("after quitting");
    EXPECT_THAT(clipTexts(), ElementsAre("kept"));
}

TEST_F(AppDelegateTest, ALargeCopyStillBeingWrittenIsKeptWhenTheApplicationEnds) {
    AppDelegate& d = launch();
    fake.files.holdBackgroundWrites(true);
    const std::string large(100000, 'L');
    copyElsewhere(large);
    EXPECT_THAT(clipTexts(), IsEmpty());
    d.applicationWillTerminate();
    ASSERT_EQ(d.clipStore().clips().size(), 1u);
    EXPECT_EQ(d.clipStore().clipFullText(d.clipStore().clips()[0]), large);
}

TEST_F(AppDelegateTest, TheLastChangeStillBeingWrittenReachesTheDiskBeforeTheApplicationEnds) {
    AppDelegate& d = launch();
    fake.files.holdBackgroundWrites(true);
    copyElsewhere("first");
    copyElsewhere("second");
    EXPECT_EQ(fake.files.heldBackgroundWrites(), 1u);
    d.applicationWillTerminate();
    EXPECT_EQ(fake.files.heldBackgroundWrites(), 0u);
    const auto saved = decodeHistory(fake.files.files().at(d.clipStore().fileURL().string()));
    ASSERT_EQ(saved.clips.size(), 2u);
    EXPECT_EQ(saved.clips[0].text, "second");
}

TEST_F(AppDelegateTest, AFailingSaveIsNotifiedOnceWithItsReasonAndAgainAfterASuccess) {
    launch();
    const auto historyFile = app->clipStore().fileURL();
    fake.files.failWrites([&](const std::filesystem::path& path) { return path == historyFile; });
    copyElsewhere("one");
    copyElsewhere("two");
    ASSERT_EQ(fake.statusItem.messages().size(), 1u);
    EXPECT_EQ(fake.statusItem.messages()[0].title, "The history could not be saved");
    EXPECT_EQ(fake.statusItem.messages()[0].body,
              historyFile.string() +
                  ": Permission denied. It is kept in memory and saved as soon as that works "
                  "again.");

    fake.files.failNothing();
    copyElsewhere("three");
    EXPECT_EQ(fake.statusItem.messages().size(), 1u);
    fake.files.failWrites([&](const std::filesystem::path& path) { return path == historyFile; });
    copyElsewhere("four");
    EXPECT_EQ(fake.statusItem.messages().size(), 2u);
    EXPECT_THAT(clipTexts(), ElementsAre("four", "three", "two", "one"));
}

TEST_F(AppDelegateTest, TheSharedDelegateGoesAwayWithIt) {
    launch();
    EXPECT_EQ(AppDelegate::shared(), app.get());
    app.reset();
    EXPECT_EQ(AppDelegate::shared(), nullptr);
}

TEST_F(AppDelegateTest, ACopyLargerThanTheWholeHistoryLimitIsDroppedAloneWithANotification) {
    fake.userDefaults.set(keys::maxTotalSizeMB, std::int64_t{1});
    launch();
    copyElsewhere("first");
    copyElsewhere("second");
    copyElsewhere(std::string(3 * 1024 * 1024, 'x'));
    app->clipStore().finishWaitingClips();
    EXPECT_THAT(clipTexts(), ElementsAre("second", "first"));
    ASSERT_EQ(fake.statusItem.messages().size(), 1u);
    EXPECT_EQ(fake.statusItem.messages()[0].title, "Clip not kept");
    EXPECT_EQ(fake.statusItem.messages()[0].body,
              "A clip of 3 MB is larger than the history's whole size limit (1 MB), so it was not "
              "kept. The rest of the history stays.");
}

TEST_F(AppDelegateTest, ACopyOfMoreFilesThanTheHistoryHoldsKeepsTheLastWithANotification) {
    fake.userDefaults.set(keys::maxClips, std::int64_t{3});
    launch();
    fake.pasteboard.copyFiles({"/f/1", "/f/2", "/f/3", "/f/4", "/f/5"});
    fake.scheduler.advance(1);
    EXPECT_THAT(clipTexts(), ElementsAre("/f/5", "/f/4", "/f/3"));
    ASSERT_EQ(fake.statusItem.messages().size(), 1u);
    EXPECT_EQ(fake.statusItem.messages()[0].body,
              "The copy held 5 files; the history holds 3 of them, the last ones copied.");
}

// `kelvaro defaults write` through the running application writes the application's own settings
// store; these tests write it the same way.
TEST_F(AppDelegateTest, LimitsWrittenFromOutsideApplyAtOnceWithTrimming) {
    AppDelegate& d = launch();
    for (const char* text : {"1", "2", "3", "4"}) copyElsewhere(text);
    ClipStore& store = d.clipStore();

    fake.userDefaults.set(keys::maxClips, std::int64_t{2});
    EXPECT_EQ(store.maxClips(), 2);
    EXPECT_THAT(clipTexts(), ElementsAre("4", "3"));
    const auto saved =
        decodeHistory(fake.files.files().at("/home/user/.local/share/com.KEL.Kelvaro/clips.json"));
    EXPECT_EQ(saved.clips.size(), 2u);

    // Removing the key brings the default back; nothing returns, and nothing else is written.
    fake.userDefaults.remove(keys::maxClips);
    EXPECT_EQ(store.maxClips(), 500);
    EXPECT_FALSE(fake.userDefaults.hasObject(keys::maxClips));

    fake.userDefaults.set(keys::maxClipSizeKB, std::int64_t{8});
    EXPECT_EQ(store.maxClipSizeKB(), 8);
    fake.userDefaults.set(keys::maxTotalSizeMB, std::int64_t{3});
    EXPECT_EQ(store.maxTotalSizeMB(), 3);

    // The store's own writes (the preferences') are not taken back or applied twice.
    store.setMaxClips(0);
    EXPECT_EQ(store.maxClips(), 0);
    EXPECT_EQ(fake.userDefaults.intValue(keys::maxClips), 0);
}

TEST_F(AppDelegateTest, PrivacySettingsWrittenFromOutsideReachTheRunningMonitor) {
    AppDelegate& d = launch();
    ClipboardMonitor& monitor = d.clipboardMonitor();

    fake.userDefaults.set(keys::privateModeEnabled, true);
    EXPECT_TRUE(monitor.isPrivateModeEnabled());
    EXPECT_EQ(fake.statusItem.symbolName(), "lock.doc");
    copyElsewhere("in private");
    EXPECT_THAT(clipTexts(), IsEmpty());
    fake.userDefaults.set(keys::privateModeEnabled, false);
    EXPECT_FALSE(monitor.isPrivateModeEnabled());
    EXPECT_EQ(fake.statusItem.symbolName(), "doc.on.clipboard");

    fake.userDefaults.set(
        keys::ignoredBundleIDs,
        std::vector<std::string>{"org.example.Secret", "org.keepassxc.KeePassXC"});
    EXPECT_THAT(monitor.userIgnoredBundleIDs(), ElementsAre("org.example.Secret"));
    // The built-in identifier is dropped from the stored list, as at start.
    EXPECT_EQ(fake.userDefaults.stringArrayValue(keys::ignoredBundleIDs),
              (std::vector<std::string>{"org.example.Secret"}));
    fake.workspace.setFrontmost("org.example.Secret", "Secret");
    copyElsewhere("from an ignored application");
    EXPECT_THAT(clipTexts(), IsEmpty());

    // The next change in the Privacy tab keeps the list written from outside.
    monitor.addIgnoredBundleID("org.example.Other");
    EXPECT_EQ(fake.userDefaults.stringArrayValue(keys::ignoredBundleIDs),
              (std::vector<std::string>{"org.example.Other", "org.example.Secret"}));
}

}  // namespace
}  // namespace kelvaro
