#pragma once

#include <string>

#include "panel/PanelStyle.h"

namespace kelvaro {

// One of the panel's icon buttons (lock, gear, footer menu): a symbol at 13 points in a fixed
// 28 × 28 frame that is clickable as a whole, without a bezel.
struct IconButtonState {
    std::string symbol;
    Color color;
    std::string tooltip;  // empty for none
};

// The header row: status dot, "Kelvaro", the "PRIVATE" badge while private mode is on, a
// flexible space, the lock button and the preferences button.
struct PanelHeaderState {
    Color statusDot;  // a filled circle of panel_metrics::statusDotSize
    std::string title = "Kelvaro";
    Font titleFont{FontStyle::system, 14, FontWeight::semibold};
    bool showsPrivateBadge = false;
    std::string privateBadgeText = "PRIVATE";
    Font privateBadgeFont{FontStyle::system, 9, FontWeight::bold};
    Color privateBadgeForeground = Color::named(ColorRole::white);
    Color privateBadgeBackground = Color::named(ColorRole::systemOrange);
    // Inner margins left/right and top/bottom, and the corner radius of the badge.
    double privateBadgeHorizontalPadding = 5, privateBadgeVerticalPadding = 2;
    double privateBadgeCornerRadius = 4;
    IconButtonState lockButton;  // a click toggles private mode
    IconButtonState preferencesButton;
};

PanelHeaderState panelHeaderState(bool privateModeEnabled);

}  // namespace kelvaro
