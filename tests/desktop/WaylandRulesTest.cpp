#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <cstdlib>

#include "desktop/wayland/AdapterChoice.h"
#include "desktop/wayland/PortalHotkeys.h"
#include "desktop/wayland/PortalKeyEvents.h"
#include "desktop/wayland/WaylandKeyboard.h"
#include "keyboard/HotkeyManager.h"

namespace kelvaro::wayland {
namespace {

std::vector<WaylandGlobal> globals(std::initializer_list<std::string_view> names) {
    std::vector<WaylandGlobal> out{{"wl_compositor", 5}, {"xdg_wm_base", 2}};
    for (std::string_view name : names) out.push_back({std::string(name), 1});
    return out;
}

TEST(AdapterChoiceTest, EachPortTakesWhatTheSessionOffers) {
    constexpr auto kViaPortal = HotkeysAdapter::globalShortcutsPortal;
    struct Case {
        const char* session;
        std::optional<std::vector<WaylandGlobal>> globals;
        bool sessionBus;
        PasteboardAdapter pasteboard;
        PasteKeystrokeAdapter paste;
        SourceAppAdapter source;
        HotkeysAdapter hotkeys;
        bool shortcutBinding;
    };
    const Case cases[] = {
        // X11 stays as it is, session bus or not.
        {"X11", std::nullopt, true, PasteboardAdapter::x11, PasteKeystrokeAdapter::x11,
         SourceAppAdapter::x11, HotkeysAdapter::x11, false},
        // wlroots types through its virtual keyboard; no protocol offers a shortcut.
        {"wlroots", globals({kSeat, kWlrDataControl, kVirtualKeyboard, kForeignToplevel}), true,
         PasteboardAdapter::wlrDataControl, PasteKeystrokeAdapter::virtualKeyboard,
         SourceAppAdapter::foreignToplevel, kViaPortal, false},
        {"wlroots without a session bus",
         globals({kSeat, kWlrDataControl, kVirtualKeyboard, kForeignToplevel}), false,
         PasteboardAdapter::wlrDataControl, PasteKeystrokeAdapter::virtualKeyboard,
         SourceAppAdapter::foreignToplevel, HotkeysAdapter::x11, true},
        // KWin: data-control, no virtual keyboard for ordinary clients, no toplevel list.
        {"KWin", globals({kSeat, kWlrDataControl}), true, PasteboardAdapter::wlrDataControl,
         PasteKeystrokeAdapter::remoteDesktopPortal, SourceAppAdapter::none, kViaPortal, false},
        // mutter: none of them; XWayland's CLIPBOARD carries every Wayland copy.
        {"mutter", globals({kSeat}), true, PasteboardAdapter::x11,
         PasteKeystrokeAdapter::remoteDesktopPortal, SourceAppAdapter::none, kViaPortal, false},
        {"mutter without a session bus", globals({kSeat}), false, PasteboardAdapter::x11,
         PasteKeystrokeAdapter::askUser, SourceAppAdapter::none, HotkeysAdapter::x11, true},
        {"no seat", globals({kWlrDataControl, kVirtualKeyboard}), true, PasteboardAdapter::x11,
         PasteKeystrokeAdapter::remoteDesktopPortal, SourceAppAdapter::none, kViaPortal, false},
    };
    for (const Case& c : cases) {
        const AdapterChoice choice = AdapterChoice::forSession(c.globals, c.sessionBus);
        EXPECT_EQ(choice.pasteboard, c.pasteboard) << c.session;
        EXPECT_EQ(choice.pasteKeystroke, c.paste) << c.session;
        EXPECT_EQ(choice.sourceApp, c.source) << c.session;
        EXPECT_EQ(choice.hotkeys, c.hotkeys) << c.session;
        EXPECT_EQ(choice.shortcutNeedsDesktopBinding, c.shortcutBinding) << c.session;
    }
}

TEST(AdapterChoiceTest, TheUserIsToldWhatTheSessionLacks) {
    EXPECT_TRUE(sessionNotices(AdapterChoice::forSession(std::nullopt, false)).empty());
    // With a portal to ask, its answers tell (the shortcut's through the application).
    EXPECT_TRUE(sessionNotices(AdapterChoice::forSession(globals({kSeat}), true)).empty());

    const auto wlroots = sessionNotices(AdapterChoice::forSession(
        globals({kSeat, kWlrDataControl, kVirtualKeyboard, kForeignToplevel}), false));
    ASSERT_EQ(wlroots.size(), 1u);
    EXPECT_NE(wlroots[0].find("kelvaro toggle"), std::string::npos);

    const auto mutter = sessionNotices(AdapterChoice::forSession(globals({kSeat}), false));
    ASSERT_EQ(mutter.size(), 2u);
    EXPECT_NE(mutter[1].find("Ctrl+V"), std::string::npos);
}

TEST(PortalRulesTest, TheRecordedShortcutIsAskedForInThePortalsTriggerSyntax) {
    struct Case {
        std::uint32_t keyCode, mask;
        std::optional<std::string> trigger;
    };
    const Case cases[] = {
        {keycode::space, carbon::control, "LOGO+space"},
        {keycode::v, carbon::command | carbon::shift, "CTRL+SHIFT+v"},
        {keycode::f5, carbon::option | carbon::control | carbon::command | carbon::shift,
         "CTRL+ALT+SHIFT+LOGO+F5"},
        {keycode::returnKey, carbon::command, "CTRL+Return"},
        {keycode::native(0xff13), carbon::control, "LOGO+Pause"},
        {127, carbon::control, std::nullopt},  // a code no key has
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortalHotkeys::preferredTrigger(c.keyCode, c.mask), c.trigger) << c.keyCode;
    EXPECT_EQ(PortalHotkeys::shortcutName(HotkeyManager::kHotkeyId).toStdString(), "klvr-1");
}

TEST(PortalRulesTest, ThePasteKeystrokeBecomesKeySymbolsModifiersFirst) {
    const KeyEvent paste{keycode::v, modifier::command, "v"};
    EXPECT_EQ(PortalKeyEvents::keySymsFor(paste, false),
              (std::vector<std::uint32_t>{0xffe3 /* Control_L */, 'v'}));
    EXPECT_EQ(PortalKeyEvents::keySymsFor(paste, true),
              (std::vector<std::uint32_t>{0xffe1 /* Shift_L */, 0xff63 /* Insert */}));
    // Only the paste chord changes for a terminal.
    EXPECT_EQ(PortalKeyEvents::keySymsFor({keycode::returnKey, 0, ""}, true),
              (std::vector<std::uint32_t>{0xff0d}));
    EXPECT_EQ(
        PortalKeyEvents::keySymsFor({keycode::a, modifier::control | modifier::option, "a"}, false),
        (std::vector<std::uint32_t>{0xffe9 /* Alt_L */, 0xffeb /* Super_L */, 'a'}));
    EXPECT_EQ(PortalKeyEvents::keySymsFor({127, 0, ""}, false), std::nullopt);
}

class WaylandKeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        // The compositor's default keymap, whatever the machine's locale says.
        ::setenv("XKB_DEFAULT_LAYOUT", "us", 1);
        keyboard = WaylandKeyboard::fromDefaults();
        ASSERT_NE(keyboard, nullptr) << "no XKB data";
    }
    std::unique_ptr<WaylandKeyboard> keyboard;
};

TEST_F(WaylandKeyboardTest, KeystrokesBecomeTheirEvdevKeysAndModifierMask) {
    struct Case {
        KeyEvent event;
        std::vector<std::uint32_t> modifierKeys;
        std::uint32_t key;
    };
    const Case cases[] = {
        {{keycode::v, modifier::command, "v"}, {KEY_LEFTCTRL}, KEY_V},
        {{keycode::returnKey, 0, ""}, {}, KEY_ENTER},
        {{keycode::downArrow, 0, ""}, {}, KEY_DOWN},
        {{keycode::space, modifier::control, " "}, {KEY_LEFTMETA}, KEY_SPACE},
        {{keycode::a, modifier::command | modifier::shift | modifier::option, "a"},
         {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_LEFTALT},
         KEY_A},
    };
    for (const Case& c : cases) {
        const auto chord = keyboard->chordFor(c.event);
        ASSERT_TRUE(chord) << c.event.keyCode;
        EXPECT_EQ(chord->key, c.key) << c.event.keyCode;
        EXPECT_EQ(chord->modifierKeys, c.modifierKeys) << c.event.keyCode;
        EXPECT_EQ(chord->modifierMask != 0, !c.modifierKeys.empty()) << c.event.keyCode;
    }
    EXPECT_EQ(keyboard->chordFor({127, 0, ""}), std::nullopt) << "a code no key has";
}

TEST_F(WaylandKeyboardTest, ModifierMasksAreTheKeymapsOwnAndDistinct) {
    const auto ctrl = keyboard->chordFor({keycode::v, modifier::command, "v"});
    const auto shift = keyboard->shiftInsert();
    const auto both = keyboard->chordFor({keycode::v, modifier::command | modifier::shift, "v"});
    ASSERT_TRUE(ctrl && shift && both);
    EXPECT_EQ(shift->key, static_cast<std::uint32_t>(KEY_INSERT));
    EXPECT_EQ(shift->modifierKeys, std::vector<std::uint32_t>{KEY_LEFTSHIFT});
    EXPECT_EQ(ctrl->modifierMask & shift->modifierMask, 0u);
    EXPECT_EQ(both->modifierMask, ctrl->modifierMask | shift->modifierMask);
}

TEST_F(WaylandKeyboardTest, TheKeymapTravelsWholeAsText) {
    const std::string& text = keyboard->text();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\0') << "sent NUL-terminated";
    EXPECT_NE(text.find("xkb_symbols"), std::string::npos) << "a full keymap";
    const auto again = WaylandKeyboard::fromText(text);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->chordFor({keycode::v, modifier::command, "v"}),
              keyboard->chordFor({keycode::v, modifier::command, "v"}));
    EXPECT_EQ(WaylandKeyboard::fromText("xkb_keymap { garbage"), nullptr);
}

}  // namespace
}  // namespace kelvaro::wayland
