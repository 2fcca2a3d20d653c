#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Sounds.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Knows the fourteen system sound names (or the names the test gives) and records what played.
class FakeSounds final : public Sounds, public Journaled {
public:
    FakeSounds()
        : m_known{"Basso", "Blow", "Bottle", "Frog", "Funk",   "Glass",     "Hero",
                  "Morse", "Ping", "Pop",    "Purr", "Sosumi", "Submarine", "Tink"} {}

    bool play(std::string_view name) override {
        note("sounds.play");
        if (!m_known.count(std::string(name))) return false;
        m_played.emplace_back(name);
        return true;
    }
    void beep() override {
        note("sounds.beep");
        ++m_beeps;
    }

    void setKnownNames(std::set<std::string> names) { m_known = std::move(names); }
    const std::vector<std::string>& played() const { return m_played; }
    void clearPlayed() { m_played.clear(); }
    int beeps() const { return m_beeps; }

private:
    std::set<std::string> m_known;
    std::vector<std::string> m_played;
    int m_beeps = 0;
};

}  // namespace kelvaro
