#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "platform/Hotkeys.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Global shortcuts held in memory. The test names the combinations "another application" holds
// (those are refused) and presses keys; a press reaches `pressed` only for a registered shortcut.
class FakeHotkeys final : public Hotkeys, public Journaled {
public:
    using Combination = std::pair<std::uint32_t, std::uint32_t>;  // key code, Carbon mask

    bool registerHotkey(HotkeyId id, std::uint32_t keyCode, std::uint32_t carbonMask) override {
        note("hotkeys.register");
        ++m_registerCalls;
        m_registered.erase(key(id));
        if (m_taken.count({keyCode, carbonMask})) return false;
        m_registered[key(id)] = {keyCode, carbonMask};
        return true;
    }
    void unregisterHotkey(HotkeyId id) override {
        note("hotkeys.unregister");
        m_registered.erase(key(id));
    }

    // Control side.
    void takeByOtherApplication(std::uint32_t keyCode, std::uint32_t carbonMask) {
        m_taken.insert({keyCode, carbonMask});
    }
    void release(std::uint32_t keyCode, std::uint32_t carbonMask) {
        m_taken.erase({keyCode, carbonMask});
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
    int registerCalls() const { return m_registerCalls; }

private:
    static std::pair<std::uint32_t, std::uint32_t> key(HotkeyId id) {
        return {id.signature, id.id};
    }

    std::map<std::pair<std::uint32_t, std::uint32_t>, Combination> m_registered;
    std::set<Combination> m_taken;
    int m_registerCalls = 0;
};

}  // namespace kelvaro
