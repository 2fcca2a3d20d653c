// Creation, launching and termination of the application, its two subscriptions, the theme and
// the sounds.
#include <gmock/gmock.h>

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

TEST_F(AppDelegateTest, ARefusedShortcutAtLaunchIsSilentAndTheStatusItemStillOpensThePanel) {
    fake.hotkeys.takeByOtherApplication(49, 4096);
    AppDelegate& d = launch();
    EXPECT_FALSE(d.hotkeyManager().isRegistered());
    EXPECT_TRUE(fake.alerts.shown().empty());
    fake.statusItem.click(MouseButton::left);
    EXPECT_TRUE(panel()->isVisible());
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
    fake.userDefaults.set(keys::showCountInMenuBar, false);
    fake.scheduler.runPending();
    EXPECT_EQ(fake.statusItem.title(), "");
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
    ASSERT_EQ(fake.statusItem.notifications().size(), 1u);
    EXPECT_EQ(fake.statusItem.notifications()[0],
              "The history could not be saved: " + historyFile.string() +
                  ": Permission denied. It is kept in memory and saved as soon as that works "
                  "again.");

    fake.files.failNothing();
    copyElsewhere("three");
    EXPECT_EQ(fake.statusItem.notifications().size(), 1u);
    fake.files.failWrites([&](const std::filesystem::path& path) { return path == historyFile; });
    copyElsewhere("four");
    EXPECT_EQ(fake.statusItem.notifications().size(), 2u);
    EXPECT_THAT(clipTexts(), ElementsAre("four", "three", "two", "one"));
}

TEST_F(AppDelegateTest, TheSharedDelegateGoesAwayWithIt) {
    launch();
    EXPECT_EQ(AppDelegate::shared(), app.get());
    app.reset();
    EXPECT_EQ(AppDelegate::shared(), nullptr);
}

}  // namespace
}  // namespace kelvaro
