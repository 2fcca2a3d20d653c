#pragma once

#include <cstdint>

#include "keyboard/KeyCodes.h"
#include "platform/Signal.h"

namespace kelvaro {

// Identifies one registered global shortcut: a four-character signature and a number.
struct HotkeyId {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const HotkeyId&, const HotkeyId&) = default;
};

// System-wide keyboard shortcuts. A shortcut is a virtual key code with a Carbon modifier mask
// (Command 256, Shift 512, Option 2048, Control 4096; other bits ignored). Registering is refused
// when the system or another application holds the combination; a refused registration leaves
// nothing registered under that id. Every registered shortcut is released before the port is
// destroyed. `pressed` is emitted on the main thread, from the backend's own event dispatch, once
// per press of a registered shortcut (key repeat does not press again).
class Hotkeys {
public:
    virtual ~Hotkeys() = default;

    // Registers keyCode + mask under id, replacing what id held. True when the system accepted.
    virtual bool registerHotkey(HotkeyId id, std::uint32_t keyCode, std::uint32_t carbonMask) = 0;
    // Releases the shortcut registered under id, if any.
    virtual void unregisterHotkey(HotkeyId id) = 0;

    Signal<HotkeyId> pressed;
};

}  // namespace kelvaro
