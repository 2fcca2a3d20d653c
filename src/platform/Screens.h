#pragma once

#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace kelvaro {

// One display. The visible frame leaves out what the desktop reserves (menu bar, panels, docks).
struct ScreenInfo {
    Rect frame;
    Rect visibleFrame;
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

// The displays, in the coordinates of Geometry.h. The main screen is the one holding the window
// that has the keyboard focus (the screen with the origin when none has); there is none when no
// display is connected.
class Screens {
public:
    virtual ~Screens() = default;

    virtual std::vector<ScreenInfo> screens() const = 0;
    virtual std::optional<ScreenInfo> mainScreen() const = 0;

    // The screen whose frame holds the point, if any.
    std::optional<ScreenInfo> screenContaining(Point point) const {
        for (const ScreenInfo& screen : screens()) {
            if (screen.frame.contains(point)) return screen;
        }
        return std::nullopt;
    }
};

}  // namespace kelvaro
