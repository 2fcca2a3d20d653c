#pragma once

#include <optional>
#include <vector>

#include "platform/Screens.h"

namespace kelvaro {

// Displays the test lays out. By default one 1440 × 900 screen with a 24-point menu bar at the
// top, which is also the main screen.
class FakeScreens final : public Screens {
public:
    FakeScreens() { setSingleScreen({0, 0, 1440, 900}, {0, 0, 1440, 876}); }

    std::vector<ScreenInfo> screens() const override { return m_screens; }
    std::optional<ScreenInfo> mainScreen() const override {
        if (!m_main || *m_main >= m_screens.size()) return std::nullopt;
        return m_screens[*m_main];
    }

    void setSingleScreen(Rect frame, Rect visibleFrame) {
        m_screens = {{frame, visibleFrame}};
        m_main = 0;
    }
    // The screens in order and which of them is the main one (none: no main screen).
    void setScreens(std::vector<ScreenInfo> screens, std::optional<std::size_t> main) {
        m_screens = std::move(screens);
        m_main = main;
    }

private:
    std::vector<ScreenInfo> m_screens;
    std::optional<std::size_t> m_main;
};

}  // namespace kelvaro
