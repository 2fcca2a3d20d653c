#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/Hotkeys.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Global shortcuts held in memory. The test names the combinations "another application" holds
// (those are refused) and presses keys; a press reaches `pressed` only for a registered shortcut.
//
// Like a desktop's shortcuts service, it can answer later (answerLater): a registration is then
// pending until the test answers it, and unregistering withdraws it. A desktop without any
// shortcut service answers `unavailable` (offerNoShortcuts).
class FakeHotkeys final : public Hotkeys, public Journaled {
public:
    using Combination = std::pair<std::uint32_t, std::uint32_t>;  // key code, Carbon mask

    HotkeyAnswer registerHotkey(HotkeyId id, std::uint32_t keyCode,
                                std::uint32_t carbonMask) override {
        note("hotkeys.register");
        ++m_registerCalls;
        m_registered.erase(key(id));
        m_pending.erase(key(id));
        if (m_noShortcuts) return HotkeyAnswer::unavailable;
        if (m_answerLater) {
            m_pending[key(id)] = {keyCode, carbonMask};
            return HotkeyAnswer::pending;
        }
        if (m_taken.count({keyCode, carbonMask})) return HotkeyAnswer::refused;
        m_registered[key(id)] = {keyCode, carbonMask};
        return HotkeyAnswer::granted;
    }
    void unregisterHotkey(HotkeyId id) override {
        note("hotkeys.unregister");
        m_registered.erase(key(id));
        m_pending.erase(key(id));
    }

    // Control side.
    void takeByOtherApplication(std::uint32_t keyCode, std::uint32_t carbonMask) {
        m_taken.insert({keyCode, carbonMask});
    }
    void release(std::uint32_t keyCode, std::uint32_t carbonMask) {
        m_taken.erase({keyCode, carbonMask});
    }
    void answerLater(bool later = true) { m_answerLater = later; }
    void offerNoShortcuts(bool none = true) { m_noShortcuts = none; }
    // The desktop answers the pending registration of id: granted, it becomes registered (a
    // combination another application holds is refused instead); false when none is pending.
    bool answer(HotkeyId id, HotkeyAnswer answer, std::optional<std::string> trigger = {}) {
        const auto it = m_pending.find(key(id));
        if (it == m_pending.end()) return false;
        const Combination combination = it->second;
        m_pending.erase(it);
        if (answer == HotkeyAnswer::granted && m_taken.count(combination))
            answer = HotkeyAnswer::refused;
        if (answer == HotkeyAnswer::granted) m_registered[key(id)] = combination;
        answered.emit(id, HotkeyUpdate{answer, std::move(trigger)});
        return true;
    }
    // The user rebinds a granted shortcut in the desktop's settings.
    void rebind(HotkeyId id, std::string trigger) {
        if (m_registered.count(key(id)))
            answered.emit(id, HotkeyUpdate{HotkeyAnswer::granted, std::move(trigger)});
    }
    // The user presses keyCode with the modifiers of carbonMask; true when a shortcut fired.
    bool press(std::uint32_t keyCode, std::uint32_t carbonMask) {
        for (const auto& [id, combination] : m_registered) {
            if (combination == Combination{keyCode, carbonMask}) {
                pressed.emit(HotkeyId{id.first, id.second});
                return true;
            }
        }
        return false;
    }
    std::size_t registeredCount() const { return m_registered.size(); }
    std::optional<Combination> registered(HotkeyId id) const {
        auto it = m_registered.find(key(id));
        if (it == m_registered.end()) return std::nullopt;
        return it->second;
    }
    std::optional<Combination> pending(HotkeyId id) const {
        auto it = m_pending.find(key(id));
        if (it == m_pending.end()) return std::nullopt;
        return it->second;
    }
    int registerCalls() const { return m_registerCalls; }

private:
    static std::pair<std::uint32_t, std::uint32_t> key(HotkeyId id) {
        return {id.signature, id.id};
    }

    std::map<std::pair<std::uint32_t, std::uint32_t>, Combination> m_registered;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Combination> m_pending;
    std::set<Combination> m_taken;
    bool m_answerLater = false;
    bool m_noShortcuts = false;
    int m_registerCalls = 0;
};

}  // namespace kelvaro
