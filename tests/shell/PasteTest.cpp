// The paste step: the clipboard write, the delayed Command+V, and the paste-sound watch.
#include <gmock/gmock.h>

#include "shell/ShellFixture.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;

class PasteTest : public ShellFixture {
protected:
    static bool isCommandV(const FakeKeyEvents::Posted& posted, KeyDirection direction) {
        return posted.event.keyCode == keycode::v && posted.event.modifiers == modifier::command &&
               posted.direction == direction;
    }
    void expectKeystrokes(std::size_t count) {
        const auto& posted = fake.keyEvents.posted();
        ASSERT_EQ(posted.size(), count * 2);
        for (std::size_t i = 0; i < posted.size(); i += 2) {
            EXPECT_TRUE(isCommandV(posted[i], KeyDirection::down)) << i;
            EXPECT_TRUE(isCommandV(posted[i + 1], KeyDirection::up)) << i;
        }
    }
};

TEST_F(PasteTest, TheTextIsWrittenAtOnceAndCommandVFollowsAQuarterSecondLater) {
    AppDelegate& d = launch();
    const auto countBefore = fake.pasteboard.changeCount();
    d.pasteText("hello");
    EXPECT_EQ(fake.pasteboard.contents().text, "hello");
    EXPECT_EQ(fake.pasteboard.changeCount(), countBefore + 1);
    fake.scheduler.advance(0.249);
    expectKeystrokes(0);
    fake.scheduler.advance(0.001);
    expectKeystrokes(1);
    EXPECT_TRUE(fake.pasteboard.contents().filePaths.empty());
}

TEST_F(PasteTest, TwoPastesWithinTheDelaySendTwoKeystrokesOfTheLatestText) {
    AppDelegate& d = launch();
    d.pasteText("first");
    fake.scheduler.advance(0.1);
    d.pasteText("second");
    fake.scheduler.advance(0.15);
    expectKeystrokes(1);
    EXPECT_EQ(fake.pasteboard.contents().text, "second");  // what the first keystroke pastes
    fake.scheduler.advance(0.1);
    expectKeystrokes(2);
}

TEST_F(PasteTest, AKeystrokeThatCannotBePostedIsSkippedAndTheTextStays) {
    AppDelegate& d = launch();
    fake.keyEvents.failPosting();
    d.pasteText("by hand");
    fake.scheduler.advance(1);
    EXPECT_TRUE(fake.keyEvents.posted().empty());
    EXPECT_EQ(fake.pasteboard.contents().text, "by hand");
}

TEST_F(PasteTest, PastingFromThePanelReachesThePreviousApplicationAndRecordsNothingNew) {
    AppDelegate& d = launch();
    copyElsewhere("to paste");
    copyElsewhere("newer");
    fake.userDefaults.set(keys::playSoundOnSelect, true);
    fake.workspace.setFrontmost(std::string("org.gnome.TextEditor"), std::string("Text Editor"));
    d.togglePanel();
    fake.scheduler.runPending();
    ASSERT_NE(d.panelModel(), nullptr);

    const ClipItem clip = d.clipStore().clips()[1];
    d.panelModel()->actions().pasteClipDirectly(clip);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(d.previousApp());
    ASSERT_EQ(fake.workspace.activated().size(), 1u);
    EXPECT_EQ(fake.workspace.activated()[0].bundleIdentifier, "org.gnome.TextEditor");
    EXPECT_EQ(fake.pasteboard.contents().text, "to paste");
    EXPECT_EQ(fake.sounds.played(), std::vector<std::string>{"Pop"});
    fake.scheduler.advance(0.25);
    expectKeystrokes(1);
    fake.scheduler.advance(1);
    EXPECT_EQ(clipTexts(), (std::vector<std::string>{"newer", "to paste"}));
    EXPECT_EQ(d.clipStore().clips()[1].useCount, 1);
}

TEST(PasteKeystrokeTest, CommandVWithoutControlCountsAsAPaste) {
    const std::pair<KeyEvent, bool> cases[] = {
        {{keycode::v, modifier::command, "v"}, true},
        {{keycode::v, modifier::command | modifier::shift, "V"}, true},
        {{keycode::v, modifier::command | modifier::option, "v"}, true},
        {{keycode::v, modifier::command | modifier::capsLock, "v"}, true},
        {{keycode::v, modifier::command | modifier::control, "v"}, false},
        {{keycode::v, 0, "v"}, false},
        {{keycode::v, modifier::control, "v"}, false},
        {{keycode::a, modifier::command, "a"}, false},
    };
    for (const auto& [event, paste] : cases) {
        EXPECT_EQ(PasteService::isPasteKeystroke(event), paste) << event.modifiers;
    }
}

TEST_F(PasteTest, ThePasteSoundPlaysForPastesTypedAnywhereWhenEnabled) {
    launch();
    fake.keyEvents.typeKeyDown({keycode::v, modifier::command, "v"});
    EXPECT_TRUE(fake.sounds.played().empty());  // off by default

    fake.userDefaults.set(keys::playSoundOnPaste, true);
    fake.keyEvents.typeKeyDown({keycode::v, modifier::command | modifier::shift, "V"});
    fake.keyEvents.typeKeyDown({keycode::v, modifier::command | modifier::control, "v"});
    fake.keyEvents.typeKeyDown({keycode::v, 0, "v"});
    fake.userDefaults.set(keys::pasteSoundName, std::string("Glass"));
    fake.keyEvents.typeKeyDown({keycode::v, modifier::command, "v"});
    EXPECT_THAT(fake.sounds.played(), ElementsAre("Hero", "Glass"));
}

// The watch sees the keystroke a paste sends as well, on the next turn or as late as the backend
// holds it back for the target window: that one is not the user's, the user's next one is.
TEST_F(PasteTest, ThePasteKeystrokeSentHerePlaysNoPasteSound) {
    AppDelegate& d = launch();
    fake.userDefaults.set(keys::playSoundOnPaste, true);
    for (const double echoDelay : {0.0, 1.0}) {
        SCOPED_TRACE(echoDelay);
        fake.sounds.clearPlayed();
        fake.keyEvents.setEchoDelay(Seconds(echoDelay));
        d.pasteText("from the panel");
        fake.scheduler.advance(0.25);
        expectKeystrokes(1);
        fake.scheduler.advance(echoDelay);
        EXPECT_TRUE(fake.sounds.played().empty());
        fake.keyEvents.typeKeyDown({keycode::v, modifier::command, "v"});
        EXPECT_THAT(fake.sounds.played(), ElementsAre("Hero"));
        fake.keyEvents.clearPosted();
    }
}

TEST_F(PasteTest, WithoutPermissionToWatchKeysOneLineIsLoggedAndPastingStillWorks) {
    fake.keyEvents.refuseObserver();
    fake.userDefaults.set(keys::playSoundOnPaste, true);
    AppDelegate& d = launch();
    EXPECT_FALSE(d.paste().hasPasteEventTap());
    EXPECT_THAT(
        fake.files.logLines(),
        ElementsAre(
            "Kelvaro: cannot watch key presses for the paste sound (the display offers no XInput 2 "
            "raw key events)"));
    d.pasteText("still");
    fake.scheduler.advance(0.25);
    expectKeystrokes(1);
}

}  // namespace
}  // namespace kelvaro
