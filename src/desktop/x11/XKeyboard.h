#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "desktop/x11/XConnection.h"
#include "platform/KeyEvent.h"

namespace kelvaro::x11 {

// The modifiers of a shortcut or key event and the X keys that make them: the one table between
// the neutral flags, the stored Carbon masks and X's modifier roles. Command is Ctrl, Control is
// Super, Option is Alt, Shift is Shift.
struct ModifierRole {
    ModifierFlags flag;
    std::uint32_t carbonMask;
    std::uint32_t leftKeySym;
    std::uint32_t rightKeySym;
};
std::span<const ModifierRole> modifierRoles();
ModifierFlags flagsForCarbonMask(std::uint32_t carbonMask);

// One connection's view of the keyboard: key symbols of key codes and back, and which of the
// eight X modifier bits each role, Num Lock and Caps Lock hold. Refreshed on MappingNotify.
class XKeyboard {
public:
    explicit XKeyboard(XConnection& x);
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // Reads the mappings again; true when the event was a MappingNotify.
    bool handleMappingNotify(const xcb_generic_event_t* event);
    void refresh();

    // The first key code that types the symbol without Shift, else with it.
    std::optional<xcb_keycode_t> keyCodeOf(std::uint32_t keySym) const;
    std::uint32_t keySymOf(xcb_keycode_t keyCode) const;  // without Shift; 0 when none

    // The X state bits for the flags; nothing when a flag's role has no modifier bit here.
    std::optional<std::uint16_t> stateFor(ModifierFlags flags) const;
    ModifierFlags flagsForState(std::uint16_t state) const;
    // The role of a modifier key, 0 for other keys.
    ModifierFlags flagOfKey(xcb_keycode_t keyCode) const;
    // Num Lock and Caps Lock: the bits a grab must not depend on.
    std::uint16_t lockBits() const { return m_numLock | XCB_MOD_MASK_LOCK; }
    std::uint16_t numLockBit() const { return m_numLock; }
    // Every key code bound to one of the eight modifiers (for "is a modifier held").
    const std::vector<xcb_keycode_t>& modifierKeyCodes() const { return m_modifierKeys; }

private:
    XConnection& m_x;
    xcb_key_symbols_t* m_symbols;
    std::array<std::uint16_t, 4> m_roleBits{};  // by modifierRoles() order
    std::uint16_t m_numLock = 0;
    std::vector<xcb_keycode_t> m_modifierKeys;
};

}  // namespace kelvaro::x11
