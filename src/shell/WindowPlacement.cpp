#include "shell/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace kelvaro::placement {

Rect visibleFrameAt(const Screens& screens, std::optional<Point> point) {
    if (point) {
        if (auto screen = screens.screenContaining(*point)) return screen->visibleFrame;
    }
    if (auto main = screens.mainScreen()) return main->visibleFrame;
    return kFallbackVisibleFrame;
}

double panelHeight(std::size_t clipCount, const Rect& visible) {
    double height = static_cast<double>(clipCount) * kPanelRowHeight + kPanelChromeHeight;
    height = std::min(height, visible.height - kPanelScreenInset);
    return std::max(height, kPanelMinHeight);
}

Rect panelFrame(const Rect& icon, const Rect& visible, double height, PanelAlignment alignment) {
    double x = 0;
    switch (alignment) {
        case PanelAlignment::left:
            x = icon.maxX() - kPanelWidth;
            break;
        case PanelAlignment::right:
            x = icon.minX();
            break;
        case PanelAlignment::middle:
            x = icon.midX() - kPanelWidth / 2;
            break;
    }
    x = std::min(x, visible.maxX() - kPanelWidth - kPanelMargin);
    x = std::max(x, visible.minX() + kPanelMargin);

    // A menu bar or a tray at the top drops the panel down from the icon; a tray at the bottom
    // raises it from there, so that it never opens off the screen's edge. A panel taller than
    // the room beside the icon is shortened to stop short of it, unless even the shortest panel
    // would not fit there.
    const bool iconAtBottom = icon.midY() < visible.midY();
    const double room = iconAtBottom ? visible.maxY() - kPanelMargin - icon.maxY()
                                     : icon.minY() - (visible.minY() + kPanelMargin);
    if (room >= kPanelMinHeight) height = std::min(height, room);
    double y = 0;
    if (iconAtBottom) {
        y = icon.maxY();
        y = std::min(y, visible.maxY() - height - kPanelMargin);
    } else {
        y = icon.minY() - height;
    }
    y = std::max(y, visible.minY() + kPanelMargin);
    return {x, y, kPanelWidth, height};
}

double previewHeight(double measuredTextHeight, const Rect& visible) {
    double height = std::ceil(measuredTextHeight) + kPreviewPadding;
    height = std::min(height, visible.height - kPreviewScreenInset);
    return std::max(height, kPreviewMinHeight);
}

Rect previewFrame(const Rect& panel, const Rect& visible, double height, PreviewSide side,
                  PreviewPosition position, std::optional<double> rowMidY) {
    const double leftPlace = panel.minX() - kPreviewGap - kPreviewWidth;
    const double rightPlace = panel.maxX() + kPreviewGap;
    const bool rightFits = rightPlace + kPreviewWidth <= visible.maxX() - kPreviewMargin;
    const bool leftFits = leftPlace >= visible.minX() + kPreviewMargin;
    double x = 0;
    if (side == PreviewSide::right) {
        x = (rightFits || !leftFits) ? rightPlace : leftPlace;
    } else {
        x = (!leftFits && rightFits) ? rightPlace : leftPlace;
    }

    double y = 0;
    if (position == PreviewPosition::top) {
        y = panel.maxY() - kPreviewTopOffset - height;
    } else if (position == PreviewPosition::follow && rowMidY) {
        y = panel.maxY() - *rowMidY - height / 2;
    } else {
        y = panel.midY() - height / 2;
    }
    // Only the vertical position is kept on the screen; the side was chosen above.
    y = std::min(y, visible.maxY() - height - kPreviewMargin);
    y = std::max(y, visible.minY() + kPreviewMargin);
    return {x, y, kPreviewWidth, height};
}

namespace {

// The window whole on the screen where it fits; where it does not, its top left corner (the title
// bar, and the start of its content) stays on the screen.
Point keptOnScreen(Point origin, const Rect& visible, Size window, double margin) {
    double x = std::min(origin.x, visible.maxX() - window.width - margin);
    x = std::max(x, visible.minX() + margin);
    double y = std::max(origin.y, visible.minY() + margin);
    y = std::min(y, visible.maxY() - window.height - margin);
    return {x, y};
}

}  // namespace

Point preferencesOriginBesidePanel(const Rect& panel, const Rect& visible, Size window) {
    const double leftPlace = panel.minX() - window.width - kPreferencesGap;
    const double rightPlace = panel.maxX() + kPreferencesGap;
    double x = leftPlace;
    if (leftPlace < visible.minX() + kPreferencesGap) {
        x = rightPlace;
        if (rightPlace + window.width > visible.maxX() - kPreferencesGap) {
            // Room on neither side: against the screen's edge on the roomier side, so that it
            // covers as little of the panel as it can.
            x = visible.maxX() - panel.maxX() >= panel.minX() - visible.minX() ? visible.maxX()
                                                                               : visible.minX();
        }
    }
    // Its top level with the panel's top.
    return keptOnScreen({x, panel.maxY() - window.height}, visible, window, kPreferencesGap);
}

Point centredOrigin(const Rect& visible, Size window) {
    return keptOnScreen({visible.midX() - window.width / 2, visible.midY() - window.height / 2},
                        visible, window, 0);
}

}  // namespace kelvaro::placement
