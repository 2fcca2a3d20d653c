#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
//
// A desktop with a shortcuts service answers a registration later (it may ask the user first),
// and may bind other keys than the ones asked for; answer() and trigger() follow what it said,
// and `changed` fires after every change of either.
class HotkeyManager {
public:
    static constexpr HotkeyId kHotkeyId{fourCharCode("KLVR"), 1};

    HotkeyManager(Scheduler& scheduler, Hotkeys& hotkeys, Settings& settings);
    ~HotkeyManager();  // releases the shortcut, as unregisterHotkey does
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    void setOnHotkey(std::function<void()> onHotkey) { m_onHotkey = std::move(onHotkey); }

    // Releases the current shortcut first, then listens for presses and registers this one.
    // Gives the system's answer: granted; refused, and then no shortcut is active at all (a caller
    // that wants the old one back registers it again); unavailable on a desktop that gives no
    // application a shortcut; or pending, answered later through `changed`.
    HotkeyAnswer registerHotkey(std::uint32_t keyCode, std::uint32_t carbonMask);
    // Releases the shortcut (or withdraws its pending registration) and stops listening for
    // presses.
    void unregisterHotkey();

    // The answer to the current registration; none while nothing is registered.
    std::optional<HotkeyAnswer> answer() const { return m_answer; }
    bool isRegistered() const { return m_answer == HotkeyAnswer::granted; }
    bool isListening() const { return static_cast<bool>(m_pressHandler); }
    // The keys the desktop bound, in its words; absent where it takes the combination as given.
    const std::optional<std::string>& trigger() const { return m_trigger; }

    Signal<> changed;

    // The stored shortcut; an absent value or one of another type gives the default shortcut,
    // an empty label gives "Space".
    Shortcut loadHotkey() const;
    // Writes the three keys; registers nothing.
    void saveHotkey(std::uint32_t keyCode, std::uint32_t carbonMask, const std::string& label);

private:
    void pressed();
    void answered(const HotkeyUpdate& update);
    void setAnswer(std::optional<HotkeyAnswer> answer, std::optional<std::string> trigger);

    Scheduler& m_scheduler;
    Hotkeys& m_hotkeys;
    Settings& m_settings;
    std::function<void()> m_onHotkey;
    Subscription m_pressHandler;
    Subscription m_answerHandler;
    std::optional<HotkeyAnswer> m_answer;
    std::optional<std::string> m_trigger;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
