// The global shortcut: registration, presses and the stored form.
#include <gtest/gtest.h>

#include "keyboard/HotkeyManager.h"
#include "platform/fake/FakeHotkeys.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"

namespace kelvaro {
namespace {

TEST(HotkeyManagerIdTest, TheShortcutIsIdentifiedAsKLVROne) {
    EXPECT_EQ(fourCharCode("KLVR"), 0x4B4C5652u);
    EXPECT_EQ(HotkeyManager::kHotkeyId, (HotkeyId{0x4B4C5652u, 1}));
}

class HotkeyManagerTest : public ::testing::Test {
protected:
    FakeScheduler scheduler;
    FakeHotkeys hotkeys;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    HotkeyManager manager{scheduler, hotkeys, settings};
    int presses = 0;

    void SetUp() override {
        manager.setOnHotkey([this] { ++presses; });
    }
};

TEST_F(HotkeyManagerTest, APressRunsTheCallbackInALaterTaskOnce) {
    EXPECT_EQ(manager.registerHotkey(49, 4096), HotkeyAnswer::granted);
    EXPECT_EQ(manager.registerHotkey(49, 4096),
              HotkeyAnswer::granted);  // the same shortcut again is fine
    EXPECT_EQ(hotkeys.registered(HotkeyManager::kHotkeyId), (FakeHotkeys::Combination{49, 4096}));

    ASSERT_TRUE(hotkeys.press(49, 4096));
    EXPECT_EQ(presses, 0);  // never inside the backend's dispatch
    scheduler.runPending();
    EXPECT_EQ(presses, 1);
}

TEST_F(HotkeyManagerTest, ARefusedShortcutLeavesNoneActive) {
    ASSERT_EQ(manager.registerHotkey(49, 4096), HotkeyAnswer::granted);
    hotkeys.takeByOtherApplication(9, 768);
    EXPECT_EQ(manager.registerHotkey(9, 768), HotkeyAnswer::refused);
    EXPECT_FALSE(manager.isRegistered());
    EXPECT_TRUE(manager.isListening());  // the handler stays until the next unregister
    EXPECT_EQ(hotkeys.registeredCount(), 0u);
    EXPECT_FALSE(hotkeys.press(49, 4096));  // the old shortcut is gone too

    // The caller that wants the old shortcut back registers it again.
    EXPECT_EQ(manager.registerHotkey(49, 4096), HotkeyAnswer::granted);
    hotkeys.press(49, 4096);
    scheduler.runPending();
    EXPECT_EQ(presses, 1);
}

TEST_F(HotkeyManagerTest, UnregisteringAndDestructionReleaseTheShortcut) {
    manager.registerHotkey(49, 4096);
    manager.unregisterHotkey();
    EXPECT_FALSE(manager.isRegistered());
    EXPECT_FALSE(manager.isListening());
    EXPECT_EQ(hotkeys.registeredCount(), 0u);

    {
        HotkeyManager other(scheduler, hotkeys, settings);
        bool ran = false;
        other.setOnHotkey([&] { ran = true; });
        other.registerHotkey(9, 256);
        hotkeys.press(9, 256);  // queued, then the manager goes away
    }
    EXPECT_EQ(hotkeys.registeredCount(), 0u);
    scheduler.runPending();  // the queued press finds no manager and does nothing
}

TEST_F(HotkeyManagerTest, APressWithoutCallbackDoesNothing) {
    HotkeyManager bare(scheduler, hotkeys, settings);
    bare.registerHotkey(3, 256);
    hotkeys.press(3, 256);
    scheduler.runPending();
    EXPECT_EQ(presses, 0);
}

// A desktop's shortcuts service answers later, may bind other keys than asked for, and may be
// told of a new binding at any time; the manager follows what it said.
TEST_F(HotkeyManagerTest, ALaterAnswerAndTheDesktopsTriggerAreFollowed) {
    hotkeys.answerLater();
    int changes = 0;
    const Subscription watch = manager.changed.connect([&] { ++changes; });

    EXPECT_EQ(manager.registerHotkey(49, 4096), HotkeyAnswer::pending);
    EXPECT_EQ(manager.answer(), HotkeyAnswer::pending);
    EXPECT_FALSE(manager.isRegistered());
    const int beforeAnswer = changes;

    ASSERT_TRUE(hotkeys.answer(HotkeyManager::kHotkeyId, HotkeyAnswer::granted, "Meta+Space"));
    EXPECT_EQ(manager.answer(), HotkeyAnswer::granted);
    EXPECT_EQ(manager.trigger(), "Meta+Space");
    EXPECT_EQ(changes, beforeAnswer + 1);
    hotkeys.press(49, 4096);
    scheduler.runPending();
    EXPECT_EQ(presses, 1);

    hotkeys.rebind(HotkeyManager::kHotkeyId, "Ctrl+Alt+K");
    EXPECT_EQ(manager.trigger(), "Ctrl+Alt+K");
    EXPECT_EQ(changes, beforeAnswer + 2);
}

TEST_F(HotkeyManagerTest, AnAnswerToAWithdrawnOrReplacedRegistrationChangesNothing) {
    hotkeys.answerLater();
    struct Case {
        const char* what;
        HotkeyAnswer answer;
    };
    for (const Case& c :
         {Case{"refused", HotkeyAnswer::refused}, Case{"unavailable", HotkeyAnswer::unavailable}}) {
        manager.registerHotkey(49, 4096);
        hotkeys.answer(HotkeyManager::kHotkeyId, c.answer);
        EXPECT_EQ(manager.answer(), c.answer) << c.what;
        EXPECT_FALSE(manager.isRegistered()) << c.what;
        // A rebinding heard after a refusal grants nothing.
        hotkeys.rebind(HotkeyManager::kHotkeyId, "Meta+Space");
        EXPECT_EQ(manager.answer(), c.answer) << c.what;
    }

    manager.registerHotkey(49, 4096);
    manager.unregisterHotkey();
    EXPECT_FALSE(hotkeys.pending(HotkeyManager::kHotkeyId)) << "withdrawn from the desktop";
    EXPECT_EQ(manager.answer(), std::nullopt);
    // The desktop's word about another shortcut id is not this manager's.
    manager.registerHotkey(49, 4096);
    hotkeys.answered.emit(HotkeyId{1, 2}, HotkeyUpdate{HotkeyAnswer::refused, std::nullopt});
    EXPECT_EQ(manager.answer(), HotkeyAnswer::pending);
}

TEST_F(HotkeyManagerTest, ADesktopWithoutShortcutsAnswersAtOnce) {
    hotkeys.offerNoShortcuts();
    EXPECT_EQ(manager.registerHotkey(49, 4096), HotkeyAnswer::unavailable);
    EXPECT_EQ(manager.answer(), HotkeyAnswer::unavailable);
    EXPECT_EQ(manager.trigger(), std::nullopt);
}

TEST_F(HotkeyManagerTest, LoadingFallsBackPerKeyAndSavingRegistersNothing) {
    EXPECT_EQ(manager.loadHotkey(), (Shortcut{49, 4096, "Space"}));

    defaults.set(keys::hotkeyKeyCode, std::string("9"));
    defaults.set(keys::hotkeyModifiers, std::int64_t{768});
    defaults.set(keys::hotkeyLabel, std::string());
    EXPECT_EQ(manager.loadHotkey(), (Shortcut{49, 768, "Space"}));

    defaults.set(keys::hotkeyKeyCode, std::int64_t{5'000'000'000});  // beyond 32 bits
    EXPECT_EQ(manager.loadHotkey().keyCode, 49u);

    manager.saveHotkey(96, 6400, "F5");
    EXPECT_EQ(manager.loadHotkey(), (Shortcut{96, 6400, "F5"}));
    EXPECT_EQ(defaults.intValue(keys::hotkeyKeyCode), 96);
    EXPECT_EQ(defaults.intValue(keys::hotkeyModifiers), 6400);
    EXPECT_EQ(defaults.stringValue(keys::hotkeyLabel), "F5");
    EXPECT_EQ(hotkeys.registerCalls(), 0);
}

}  // namespace
}  // namespace kelvaro
