#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Hotkeys.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "settings/Settings.h"
#include "shell/HotkeyText.h"

namespace kelvaro {

// A shortcut as stored: virtual key code, Carbon modifier mask and the key's label.
struct StoredHotkey {
    std::uint32_t keyCode = 49;
    std::uint32_t modifiers = carbon::control;
    std::string label = "Space";
    friend bool operator==(const StoredHotkey&, const StoredHotkey&) = default;
};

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

    // The stored shortcut; an absent value or one of another type gives the default (⌃Space),
    // an empty label gives "Space".
    StoredHotkey loadHotkey() const;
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
