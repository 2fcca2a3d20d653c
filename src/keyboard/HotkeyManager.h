#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "keyboard/Shortcut.h"
#include "platform/Hotkeys.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "settings/Settings.h"

namespace kelvaro {

// A four-character code: each character one byte, the first in the most significant byte.
constexpr std::uint32_t fourCharCode(std::string_view code) {
    std::uint32_t value = 0;
    for (char c : code.substr(0, 4)) value = (value << 8) | static_cast<unsigned char>(c);
    return value;
}

// The one global shortcut that opens and closes the panel. Only one shortcut is ever registered,
// under kHotkeyId. A press runs onHotkey in a later main-queue task, never inside the backend's
// event dispatch, so the callback may register another shortcut or open windows freely.
class HotkeyManager {
public:
    static constexpr HotkeyId kHotkeyId{fourCharCode("KLVR"), 1};

    HotkeyManager(Scheduler& scheduler, Hotkeys& hotkeys, Settings& settings);
    ~HotkeyManager();  // releases the shortcut, as unregisterHotkey does
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    void setOnHotkey(std::function<void()> onHotkey) { m_onHotkey = std::move(onHotkey); }

    // Releases the current shortcut first, then listens for presses and registers this one.
    // True when the system accepted it; when it refused, no shortcut is active at all (a caller
    // that wants the old one back registers it again).
    bool registerHotkey(std::uint32_t keyCode, std::uint32_t carbonMask);
    // Releases the shortcut and stops listening for presses.
    void unregisterHotkey();

    bool isRegistered() const { return m_registered; }
    bool isListening() const { return static_cast<bool>(m_pressHandler); }

    // The stored shortcut; an absent value or one of another type gives the default shortcut,
    // an empty label gives "Space".
    Shortcut loadHotkey() const;
    // Writes the three keys; registers nothing.
    void saveHotkey(std::uint32_t keyCode, std::uint32_t carbonMask, const std::string& label);

private:
    void pressed();

    Scheduler& m_scheduler;
    Hotkeys& m_hotkeys;
    Settings& m_settings;
    std::function<void()> m_onHotkey;
    Subscription m_pressHandler;
    bool m_registered = false;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
