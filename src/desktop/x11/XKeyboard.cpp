#include "desktop/x11/XKeyboard.h"

#include <algorithm>

#include "platform/Hotkeys.h"

namespace kelvaro::x11 {
namespace {

constexpr std::uint32_t kNumLock = 0xff7f;
constexpr std::uint32_t kMetaLeft = 0xffe7;
constexpr std::uint32_t kMetaRight = 0xffe8;

constexpr std::array<ModifierRole, 4> kRoles{{
    {modifier::command, carbon::command, 0xffe3 /* Control_L */, 0xffe4 /* Control_R */},
    {modifier::shift, carbon::shift, 0xffe1 /* Shift_L */, 0xffe2 /* Shift_R */},
    {modifier::option, carbon::option, 0xffe9 /* Alt_L */, 0xffea /* Alt_R */},
    {modifier::control, carbon::control, 0xffeb /* Super_L */, 0xffec /* Super_R */},
}};

}  // namespace

std::span<const ModifierRole> modifierRoles() {
    return kRoles;
}

ModifierFlags flagsForCarbonMask(std::uint32_t carbonMask) {
    ModifierFlags flags = 0;
    for (const ModifierRole& role : kRoles) {
        if (carbonMask & role.carbonMask) flags |= role.flag;
    }
    return flags;
}

XKeyboard::XKeyboard(XConnection& x) : m_x(x), m_symbols(xcb_key_symbols_alloc(x.get())) {
    refresh();
}

XKeyboard::~XKeyboard() {
    xcb_key_symbols_free(m_symbols);
}

bool XKeyboard::handleMappingNotify(const xcb_generic_event_t* event) {
    if ((event->response_type & 0x7f) != XCB_MAPPING_NOTIFY) return false;
    auto* notify = const_cast<xcb_mapping_notify_event_t*>(
        reinterpret_cast<const xcb_mapping_notify_event_t*>(event));
    xcb_refresh_keyboard_mapping(m_symbols, notify);
    refresh();
    return true;
}

void XKeyboard::refresh() {
    m_roleBits = {};
    m_numLock = 0;
    m_modifierKeys.clear();
    Reply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_x.get(), xcb_get_modifier_mapping(m_x.get()), nullptr));
    if (!mapping) return;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    // Rows: Shift, Lock, Control, Mod1 ... Mod5; the bit of row i is 1 << i.
    for (int row = 0; row < 8; ++row) {
        const auto bit = static_cast<std::uint16_t>(1u << row);
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[row * perModifier + i];
            if (code == 0) continue;
            m_modifierKeys.push_back(code);
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t sym = xcb_key_symbols_get_keysym(m_symbols, code, column);
                if (sym == kNumLock) m_numLock = bit;
                for (std::size_t r = 0; r < kRoles.size(); ++r) {
                    if (sym == kRoles[r].leftKeySym || sym == kRoles[r].rightKeySym ||
                        (kRoles[r].flag == modifier::option &&
                         (sym == kMetaLeft || sym == kMetaRight))) {
                        if (!m_roleBits[r]) m_roleBits[r] = bit;
                    }
                }
            }
        }
    }
    // Shift and Control are fixed by the core protocol whatever keys are bound to them.
    m_roleBits[0] = XCB_MOD_MASK_CONTROL;
    m_roleBits[1] = XCB_MOD_MASK_SHIFT;
}

std::optional<xcb_keycode_t> XKeyboard::keyCodeOf(std::uint32_t keySym) const {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keySym);
    if (!codes) return std::nullopt;
    const xcb_keycode_t first = codes[0];
    std::free(codes);
    if (first == XCB_NO_SYMBOL) return std::nullopt;
    return first;
}

std::uint32_t XKeyboard::keySymOf(xcb_keycode_t keyCode) const {
    return xcb_key_symbols_get_keysym(m_symbols, keyCode, 0);
}

std::optional<std::uint16_t> XKeyboard::stateFor(ModifierFlags flags) const {
    std::uint16_t state = 0;
    for (std::size_t r = 0; r < kRoles.size(); ++r) {
        if (!(flags & kRoles[r].flag)) continue;
        if (!m_roleBits[r]) return std::nullopt;
        state |= m_roleBits[r];
    }
    return state;
}

ModifierFlags XKeyboard::flagsForState(std::uint16_t state) const {
    ModifierFlags flags = 0;
    for (std::size_t r = 0; r < kRoles.size(); ++r) {
        if (m_roleBits[r] && (state & m_roleBits[r])) flags |= kRoles[r].flag;
    }
    return flags;
}

ModifierFlags XKeyboard::flagOfKey(xcb_keycode_t keyCode) const {
    const std::uint32_t sym = keySymOf(keyCode);
    for (const ModifierRole& role : kRoles) {
        if (sym == role.leftKeySym || sym == role.rightKeySym) return role.flag;
    }
    if (sym == kMetaLeft || sym == kMetaRight) return modifier::option;
    return 0;
}

}  // namespace kelvaro::x11
