#include <gtest/gtest.h>

#include <linux/input-event-codes.h>
#include <cstdlib>

#include "desktop/wayland/AdapterChoice.h"
#include "desktop/wayland/WaylandKeyboard.h"

namespace kelvaro::wayland {
namespace {

std::vector<WaylandGlobal> globals(std::initializer_list<std::string_view> names) {
    std::vector<WaylandGlobal> out{{"wl_compositor", 5}, {"xdg_wm_base", 2}};
    for (std::string_view name : names) out.push_back({std::string(name), 1});
    return out;
}

TEST(AdapterChoiceTest, EachPortTakesWhatTheSessionOffers) {
    struct Case {
        const char* session;
        std::optional<std::vector<WaylandGlobal>> globals;
        PasteboardAdapter pasteboard;
        PasteKeystrokeAdapter paste;
        SourceAppAdapter source;
        bool shortcutBinding;
    };
    const Case cases[] = {
        {"X11", std::nullopt, PasteboardAdapter::x11, PasteKeystrokeAdapter::x11,
         SourceAppAdapter::x11, false},
        {"wlroots", globals({kSeat, kWlrDataControl, kVirtualKeyboard, kForeignToplevel}),
         PasteboardAdapter::wlrDataControl, PasteKeystrokeAdapter::virtualKeyboard,
         SourceAppAdapter::foreignToplevel, true},
        // KWin: data-control, no virtual keyboard for ordinary clients, no toplevel list.
        {"KWin", globals({kSeat, kWlrDataControl}), PasteboardAdapter::wlrDataControl,
         PasteKeystrokeAdapter::askUser, SourceAppAdapter::none, true},
        // mutter: none of them; XWayland's CLIPBOARD carries every Wayland copy.
        {"mutter", globals({kSeat}), PasteboardAdapter::x11, PasteKeystrokeAdapter::askUser,
         SourceAppAdapter::none, true},
        {"no seat", globals({kWlrDataControl, kVirtualKeyboard}), PasteboardAdapter::x11,
         PasteKeystrokeAdapter::askUser, SourceAppAdapter::none, true},
    };
    for (const Case& c : cases) {
        const AdapterChoice choice = AdapterChoice::forSession(c.globals);
        EXPECT_EQ(choice.pasteboard, c.pasteboard) << c.session;
        EXPECT_EQ(choice.pasteKeystroke, c.paste) << c.session;
        EXPECT_EQ(choice.sourceApp, c.source) << c.session;
        EXPECT_EQ(choice.shortcutNeedsDesktopBinding, c.shortcutBinding) << c.session;
    }
}

TEST(AdapterChoiceTest, TheUserIsToldWhatTheSessionLacks) {
    EXPECT_TRUE(sessionNotices(AdapterChoice::forSession(std::nullopt)).empty());

    const auto wlroots = sessionNotices(AdapterChoice::forSession(
        globals({kSeat, kWlrDataControl, kVirtualKeyboard, kForeignToplevel})));
    ASSERT_EQ(wlroots.size(), 1u);
    EXPECT_NE(wlroots[0].find("kelvaro toggle"), std::string::npos);

    const auto mutter = sessionNotices(AdapterChoice::forSession(globals({kSeat})));
    ASSERT_EQ(mutter.size(), 2u);
    EXPECT_NE(mutter[1].find("Ctrl+V"), std::string::npos);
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
