#pragma once

#include <optional>
#include <vector>

#include "platform/Appearance.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Remembers every appearance set, the last one being in force.
class FakeAppearance final : public Appearance, public Journaled {
public:
    void setAppearance(AppearanceMode mode) override {
        note("appearance.set");
        m_modes.push_back(mode);
    }
    std::optional<AppearanceMode> current() const {
        if (m_modes.empty()) return std::nullopt;
        return m_modes.back();
    }
    const std::vector<AppearanceMode>& history() const { return m_modes; }

private:
    std::vector<AppearanceMode> m_modes;
};

}  // namespace kelvaro
