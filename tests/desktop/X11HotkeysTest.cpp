#include "desktop/x11/X11Hotkeys.h"

#include <gtest/gtest.h>

#include "X11TestSupport.h"
#include "desktop/x11/KeySymTable.h"
#include "desktop/x11/XConnection.h"
#include "desktop/x11/XKeyboard.h"

namespace kelvaro::x11 {
namespace {

using testing_x11::runProgram;
using testing_x11::waitUntil;

constexpr HotkeyId kId{0x4B4C5652, 1};  // 'KLVR', 1

// Another client of the same display, grabbing keys as a desktop's shortcut daemon would.
class OtherClient {
public:
    OtherClient() : m_x(XConnection::open()), m_keyboard(*m_x) {}

    // Grabs Super+Space with the given lock bits; true when the server granted it.
    bool grabSuperSpace(std::uint16_t locks = 0) {
        const auto space = m_keyboard.keyCodeOf(0x20);
        const auto super = m_keyboard.stateFor(modifier::control);
        return space && super &&
               !m_x->failed(xcb_grab_key_checked(m_x->get(), 1, m_x->root(),
                                                 static_cast<std::uint16_t>(*super | locks), *space,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    void ungrabAll() {
        xcb_ungrab_key(m_x->get(), XCB_GRAB_ANY, m_x->root(), XCB_MOD_MASK_ANY);
        m_x->flush();
    }
    // Whether every lock variant of Super+Space is free, as it is when nobody holds any.
    bool allVariantsFree() {
        const std::uint16_t numLock = m_keyboard.numLockBit();
        for (std::uint16_t locks : {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_LOCK}, numLock,
                                    static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK)}) {
            if (!grabSuperSpace(locks)) return false;
        }
        ungrabAll();
        return true;
    }

private:
    std::unique_ptr<XConnection> m_x;
    XKeyboard m_keyboard;
};

class X11HotkeysTest : public testing::Test {
protected:
    void SetUp() override {
        hotkeys = X11Hotkeys::create();
        ASSERT_NE(hotkeys, nullptr);
        subscription = hotkeys->pressed.connect([this](HotkeyId id) {
            EXPECT_EQ(id, kId);
            ++presses;
        });
    }
    bool press(const QString& keys) { return runProgram("xdotool", {"key", keys}).has_value(); }

    std::unique_ptr<X11Hotkeys> hotkeys;
    Subscription subscription;
    int presses = 0;
};

TEST_F(X11HotkeysTest, ARegisteredShortcutIsPressedOncePerPressWhateverTheLocks) {
    ASSERT_EQ(hotkeys->registerHotkey(kId, keycode::space, carbon::control), HotkeyAnswer::granted);
    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    ASSERT_TRUE(press("Num_Lock"));  // on
    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(waitUntil([&] { return presses == 2; }));
    ASSERT_TRUE(press("Num_Lock"));  // off again
    ASSERT_TRUE(press("space"));
    ASSERT_TRUE(press("ctrl+space"));
    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(waitUntil([&] { return presses == 3; }));
    EXPECT_EQ(presses, 3) << "Space alone and with Ctrl is no press of Super+Space";

    // xdotool types a symbol the keymap lacks by binding it to a spare key for the moment: the
    // mapping changes and the grabs are taken again.
    ASSERT_TRUE(press("EuroSign"));
    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(waitUntil([&] { return presses == 4; }));

    // Registering the same shortcut again keeps it working, once per press.
    ASSERT_EQ(hotkeys->registerHotkey(kId, keycode::space, carbon::control), HotkeyAnswer::granted);
    ASSERT_TRUE(press("super+space"));
    ASSERT_TRUE(waitUntil([&] { return presses == 5; }));
}

TEST_F(X11HotkeysTest, HoldingTheShortcutPressesItOnce) {
    ASSERT_EQ(hotkeys->registerHotkey(kId, keycode::space, carbon::control), HotkeyAnswer::granted);
    // Held for longer than the server's repeat delay, so that it repeats the key many times.
    ASSERT_TRUE(
        runProgram("xdotool", {"keydown", "super+space", "sleep", "1.2", "keyup", "super+space"}));
    ASSERT_TRUE(press("super+space"));  // a fresh press afterwards counts again
    ASSERT_TRUE(waitUntil([&] { return presses == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 2);
}

TEST_F(X11HotkeysTest, AShortcutAnotherClientHoldsIsRefusedWithNothingLeftGrabbed) {
    OtherClient other;
    ASSERT_TRUE(other.grabSuperSpace(XCB_MOD_MASK_LOCK));  // one variant is enough to refuse
    EXPECT_EQ(hotkeys->registerHotkey(kId, keycode::space, carbon::control), HotkeyAnswer::refused);
    other.ungrabAll();
    EXPECT_TRUE(OtherClient().allVariantsFree());

    EXPECT_EQ(hotkeys->registerHotkey(kId, keycode::space, carbon::control), HotkeyAnswer::granted);
    EXPECT_FALSE(OtherClient().grabSuperSpace());
    hotkeys->unregisterHotkey(kId);
    EXPECT_TRUE(OtherClient().allVariantsFree());
}

TEST_F(X11HotkeysTest, AKeyWithoutASymbolOrAModifierWithoutAKeyIsRefused) {
    EXPECT_EQ(hotkeys->registerHotkey(kId, 127, carbon::control), HotkeyAnswer::refused);
    EXPECT_EQ(hotkeys->registerHotkey(kId, 0x10000 + keycode::space, carbon::control),
              HotkeyAnswer::refused);
}

// The recorder takes a key by the symbol its X key types in the first column (no Shift, no Num
// Lock) and the grab turns the stored code back into a symbol and then a key: for every key of
// the table both must name the same X key, keypad included.
TEST(RecordedAndGrabbedKeysTest, EveryKeyOfTheTableIsGrabbedAsItWasRecorded) {
    std::unique_ptr<XConnection> x = XConnection::open();
    ASSERT_NE(x, nullptr);
    XKeyboard keyboard(*x);
    int checked = 0;
    for (const KeySymEntry& entry : keySymTable()) {
        const std::optional<xcb_keycode_t> pressed = keyboard.keyCodeOf(entry.keySym);
        if (!pressed) continue;  // the layout has no key for it
        SCOPED_TRACE(testing::Message() << std::hex << "keysym 0x" << entry.keySym);
        const std::optional<KeyCode> recorded = recordedKeyCode(keyboard.keySymOf(*pressed));
        ASSERT_TRUE(recorded.has_value());
        const std::optional<std::uint32_t> grabbedSym = keySymForKeyCode(*recorded);
        ASSERT_TRUE(grabbedSym.has_value());
        EXPECT_EQ(keyboard.keyCodeOf(*grabbedSym), pressed);
        ++checked;
    }
    // Letters, digits, punctuation, the keypad, F1 to F12, arrows and the editing keys at least.
    EXPECT_GT(checked, 90);
    for (const std::uint32_t keypad : {0xffb0u, 0xffb5u, 0xffb8u, 0xffb9u, 0xff8du}) {
        const auto pressed = keyboard.keyCodeOf(keypad);
        ASSERT_TRUE(pressed.has_value()) << std::hex << keypad;
        const auto recorded = recordedKeyCode(keyboard.keySymOf(*pressed));
        ASSERT_TRUE(recorded.has_value());
        EXPECT_EQ(keyCodeForKeySym(keypad), recorded) << "a keypad key is never a main-row key";
    }
}

TEST_F(X11HotkeysTest, AKeypadKeyIsGrabbedAsTheKeypadKeyNotTheMainRowDigit) {
    ASSERT_EQ(hotkeys->registerHotkey(kId, keycode::keypad8, carbon::control),
              HotkeyAnswer::granted);
    ASSERT_TRUE(press("super+8"));
    ASSERT_TRUE(press("super+KP_8"));
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(presses, 1);
}

TEST_F(X11HotkeysTest, AKeyOutsideTheTableIsGrabbedByItsNativeSymbol) {
    // A symbol no key of the layout types is refused; one the layout has is grabbed.
    EXPECT_EQ(hotkeys->registerHotkey(kId, keycode::native(0xdeadbe), carbon::control),
              HotkeyAnswer::refused);
    ASSERT_EQ(hotkeys->registerHotkey(kId, keycode::native(0xff13), carbon::control),
              HotkeyAnswer::granted);  // Pause
    ASSERT_TRUE(press("super+Pause"));
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
}

TEST_F(X11HotkeysTest, DestroyingThePortReleasesItsGrabs) {
    ASSERT_EQ(hotkeys->registerHotkey(kId, keycode::space, carbon::control), HotkeyAnswer::granted);
    hotkeys.reset();
    EXPECT_TRUE(OtherClient().allVariantsFree());
}

}  // namespace
}  // namespace kelvaro::x11
