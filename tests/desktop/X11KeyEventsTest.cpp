#include "desktop/x11/X11KeyEvents.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "X11TestSupport.h"
#include "desktop/x11/X11Pasteboard.h"
#include "desktop/x11/X11Workspace.h"
#include "platform/TemporaryFolder.h"

namespace kelvaro::x11 {
namespace {

using testing_x11::runProgram;
using testing_x11::waitUntil;
using testing_x11::xclipPaste;

class X11KeyEventsTest : public testing::Test {
protected:
    void SetUp() override {
        workspace = X11Workspace::create(
            nullptr, std::make_unique<DesktopEntries>(std::vector<std::filesystem::path>{}, "C"));
        ASSERT_NE(workspace, nullptr);
        keyEvents = X11KeyEvents::create(*workspace);
        ASSERT_NE(keyEvents, nullptr);
    }
    Subscription observe() {
        return keyEvents->observeKeyDowns([this](const KeyEvent& e) { seen.push_back(e); });
    }
    bool sawKey(KeyCode code, ModifierFlags modifiers) {
        return waitUntil([&] {
            for (const KeyEvent& e : seen) {
                if (e.keyCode == code && e.modifiers == modifiers) return true;
            }
            return false;
        });
    }
    void tap(KeyEvent event) {
        EXPECT_TRUE(keyEvents->postKeyEvent(event, KeyDirection::down));
        EXPECT_TRUE(keyEvents->postKeyEvent(event, KeyDirection::up));
    }

    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<X11KeyEvents> keyEvents;
    std::vector<KeyEvent> seen;
};

TEST_F(X11KeyEventsTest, TheObserverSeesKeyDownsOfEveryClientWithTheirModifiers) {
    Subscription observing = observe();
    ASSERT_TRUE(observing);
    ASSERT_TRUE(runProgram("xdotool", {"key", "ctrl+v"}));
    EXPECT_TRUE(sawKey(keycode::v, modifier::command));
    ASSERT_TRUE(runProgram("xdotool", {"key", "ctrl+super+v"}));
    EXPECT_TRUE(sawKey(keycode::v, modifier::command | modifier::control));
    ASSERT_TRUE(runProgram("xdotool", {"key", "v"}));
    EXPECT_TRUE(sawKey(keycode::v, 0));
    const auto plain =
        std::find_if(seen.begin(), seen.end(), [](const KeyEvent& e) { return e.modifiers == 0; });
    ASSERT_NE(plain, seen.end());
    EXPECT_EQ(plain->characters, "v");

    observing.reset();
    seen.clear();
    ASSERT_TRUE(runProgram("xdotool", {"key", "ctrl+v"}));
    QCoreApplication::processEvents();
    ASSERT_TRUE(runProgram("xdotool", {"key", "a"}));  // a round trip later
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty()) << "the observer ends with its subscription";
}

TEST_F(X11KeyEventsTest, OwnKeystrokesCarryExactlyTheirModifiersAndAreObserved) {
    Subscription observing = observe();
    tap({keycode::v, modifier::command, "v"});
    EXPECT_TRUE(sawKey(keycode::v, modifier::command));
    tap({keycode::returnKey, 0, ""});
    EXPECT_TRUE(sawKey(keycode::returnKey, 0));
    EXPECT_FALSE(keyEvents->postKeyEvent({127, 0, ""}, KeyDirection::down)) << "no such key";
}

TEST_F(X11KeyEventsTest, AKeystrokeWaitsForHeldModifiersAndThenGoesWithoutThem) {
    Subscription observing = observe();
    ASSERT_TRUE(runProgram("xdotool", {"keydown", "super"}));
    const auto posted = std::chrono::steady_clock::now();
    tap({keycode::a, 0, "a"});
    QCoreApplication::processEvents();
    EXPECT_FALSE(std::any_of(seen.begin(), seen.end(), [](const KeyEvent& e) {
        return e.keyCode == keycode::a;
    })) << "not sent while Super is held";
    // The user keeps holding it: after the wait the keystroke goes out with Super let go.
    EXPECT_TRUE(sawKey(keycode::a, 0));
    EXPECT_GE(std::chrono::steady_clock::now() - posted, X11KeyEvents::kReadyTimeout);
}

TEST_F(X11KeyEventsTest, PastesIntoTheActivatedTerminalWithShiftInsert) {
    TemporaryFolder folder;
    const std::filesystem::path typed = folder / "typed.txt";
    // A terminal that writes the line it is given to a file.
    QProcess terminal;
    terminal.start("xterm", {"-class", "XTerm", "-e", "sh", "-c",
                             QString("read line; printf %s \"$line\" > '%1'").arg(typed.c_str())});
    ASSERT_TRUE(terminal.waitForStarted(5000));
    std::optional<std::string> found;
    ASSERT_TRUE(waitUntil([&] {
        found = runProgram("xdotool", {"search", "--onlyvisible", "--class", "XTerm"});
        return found && !found->empty();
    }));
    const RunningApp app{"XTerm", "XTerm", std::stoul(*found)};

    auto pasteboard = X11Pasteboard::create();
    ASSERT_NE(pasteboard, nullptr);
    // The line break ends the terminal's line itself: a Return typed after the chord could come
    // before the terminal has the pasted text.
    pasteboard->setPlainText("pasted through the terminal's own chord\n");
    ASSERT_TRUE(waitUntil([] { return xclipPaste("primary").has_value(); }));
    ASSERT_TRUE(workspace->activate(app));
    tap({keycode::v, modifier::command, "v"});

    std::string text;
    EXPECT_TRUE(waitUntil([&] {
        std::ifstream in(typed);
        std::stringstream read;
        read << in.rdbuf();
        text = read.str();
        return text == "pasted through the terminal's own chord";
    })) << text;
    terminal.kill();
    terminal.waitForFinished(5000);
}

}  // namespace
}  // namespace kelvaro::x11
