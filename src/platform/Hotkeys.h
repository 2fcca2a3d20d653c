#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "keyboard/KeyCodes.h"
#include "platform/Signal.h"

namespace kelvaro {

// Identifies one registered global shortcut: a four-character signature and a number.
struct HotkeyId {
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const HotkeyId&, const HotkeyId&) = default;
};

// What the desktop made of a registration.
enum class HotkeyAnswer {
    granted,      // presses arrive through `pressed`
    refused,      // the system or another application holds it, or the user declined it
    unavailable,  // the desktop lets no application have a global shortcut at all
    pending,      // the desktop answers later, through `answered`
};

// A later word of the desktop about a registration: its answer to a pending one, or a change of
// the trigger it chose for a granted one (the user rebound it in the desktop's settings).
struct HotkeyUpdate {
    HotkeyAnswer answer = HotkeyAnswer::granted;
    // The keys the desktop actually bound, in its own words ("Meta+Space"); absent where the
    // desktop takes the combination as given (X11 grabs), empty when it bound no key yet.
    std::optional<std::string> trigger;
    friend bool operator==(const HotkeyUpdate&, const HotkeyUpdate&) = default;
};

// System-wide keyboard shortcuts. A shortcut is a virtual key code with a Carbon modifier mask
// (Command 256, Shift 512, Option 2048, Control 4096; other bits ignored). Registering is refused
// when the system or another application holds the combination; a refused registration leaves
// nothing registered under that id. A desktop that asks the user (a shortcuts service) answers
// `pending` at once and later through `answered`, only ever for the latest registration of an id;
// unregistering an id withdraws its pending registration, whose answer then never comes. Every
// registered shortcut is released before the port is destroyed. `pressed` and `answered` are
// emitted on the main thread, from the backend's own event dispatch, never inside a call of this
// port; `pressed` once per press of a registered shortcut (key repeat does not press again).
class Hotkeys {
public:
    virtual ~Hotkeys() = default;

    // Registers keyCode + mask under id, replacing what id held.
    virtual HotkeyAnswer registerHotkey(HotkeyId id, std::uint32_t keyCode,
                                        std::uint32_t carbonMask) = 0;
    // Releases the shortcut registered under id, if any.
    virtual void unregisterHotkey(HotkeyId id) = 0;

    Signal<HotkeyId> pressed;
    Signal<HotkeyId, HotkeyUpdate> answered;
};

}  // namespace kelvaro
