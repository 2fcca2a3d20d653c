#include "desktop/wayland/WaylandKeyboard.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <cstdlib>

#include "desktop/x11/KeySymTable.h"

namespace kelvaro::wayland {
namespace {

// xkb key codes are evdev codes moved up by 8 (the X11 heritage).
constexpr std::uint32_t kEvdevOffset = 8;
constexpr std::uint32_t kInsert = XKB_KEY_Insert;

// The neutral modifiers with the key that holds each and the modifier it sets. Command is Ctrl,
// Control is Super, Option is Alt (the Linux convention of the stored shortcuts).
struct ModifierKey {
    ModifierFlags flag;
    std::uint32_t keySym;
    const char* name;
};
constexpr std::array<ModifierKey, 4> kModifierKeys{{
    {modifier::command, XKB_KEY_Control_L, XKB_MOD_NAME_CTRL},
    {modifier::shift, XKB_KEY_Shift_L, XKB_MOD_NAME_SHIFT},
    {modifier::option, XKB_KEY_Alt_L, XKB_MOD_NAME_ALT},
    {modifier::control, XKB_KEY_Super_L, XKB_MOD_NAME_LOGO},
}};

}  // namespace

std::unique_ptr<WaylandKeyboard> WaylandKeyboard::adopt(xkb_context* context, xkb_keymap* keymap) {
    if (!keymap) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<WaylandKeyboard>(new WaylandKeyboard(context, keymap));
}

std::unique_ptr<WaylandKeyboard> WaylandKeyboard::fromText(const std::string& keymap) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    return adopt(context,
                 xkb_keymap_new_from_string(context, keymap.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                            XKB_KEYMAP_COMPILE_NO_FLAGS));
}

std::unique_ptr<WaylandKeyboard> WaylandKeyboard::fromDefaults() {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    return adopt(context, xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
}

WaylandKeyboard::WaylandKeyboard(xkb_context* context, xkb_keymap* keymap)
    : m_context(context), m_keymap(keymap) {
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    if (text) {
        m_text.assign(text);
        std::free(text);
    }
    m_text.push_back('\0');
}

WaylandKeyboard::~WaylandKeyboard() {
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

std::optional<std::uint32_t> WaylandKeyboard::keyOf(std::uint32_t keySym) const {
    for (xkb_keycode_t key = xkb_keymap_min_keycode(m_keymap);
         key <= xkb_keymap_max_keycode(m_keymap); ++key) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(m_keymap, key, 0, 0, &syms);
        for (int i = 0; i < count; ++i)
            if (syms[i] == keySym && key >= kEvdevOffset) return key - kEvdevOffset;
    }
    return std::nullopt;
}

std::optional<WaylandKeyboard::Chord> WaylandKeyboard::chord(std::uint32_t keySym,
                                                             ModifierFlags modifiers) const {
    const auto key = keyOf(keySym);
    if (!key) return std::nullopt;
    Chord chord;
    chord.key = *key;
    for (const ModifierKey& modifierKey : kModifierKeys) {
        if (!(modifiers & modifierKey.flag)) continue;
        const auto held = keyOf(modifierKey.keySym);
        const xkb_mod_index_t index = xkb_keymap_mod_get_index(m_keymap, modifierKey.name);
        if (!held || index == XKB_MOD_INVALID) return std::nullopt;
        chord.modifierKeys.push_back(*held);
        chord.modifierMask |= 1u << index;
    }
    return chord;
}

std::optional<WaylandKeyboard::Chord> WaylandKeyboard::chordFor(const KeyEvent& event) const {
    const std::optional<std::uint32_t> keySym = x11::keySymForKeyCode(event.keyCode);
    if (!keySym) return std::nullopt;
    return chord(*keySym, event.modifiers);
}

std::optional<WaylandKeyboard::Chord> WaylandKeyboard::shiftInsert() const {
    return chord(kInsert, modifier::shift);
}

}  // namespace kelvaro::wayland
