#pragma once

#include <cstddef>
#include <optional>

#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "settings/Settings.h"

namespace kelvaro {

// Where the panel, the preview and the preferences window go. All rectangles are in screen
// coordinates with the origin at the bottom left; `visible` is the visible frame of the screen
// the window opens on.
namespace placement {

inline constexpr double kPanelWidth = 360;
inline constexpr double kPanelInitialHeight = 480;
inline constexpr double kPanelRowHeight = 50;
inline constexpr double kPanelChromeHeight = 170;
inline constexpr double kPanelMinHeight = 250;
inline constexpr double kPanelScreenInset = 20;  // kept free of the visible frame's height
inline constexpr double kPanelMargin = 8;

inline constexpr double kPreviewWidth = 484;
inline constexpr double kPreviewTextWidth = 460;
inline constexpr double kPreviewPadding = 24;
inline constexpr double kPreviewMinHeight = 36;
inline constexpr double kPreviewScreenInset = 16;
inline constexpr double kPreviewGap = 8;
inline constexpr double kPreviewMargin = 4;
inline constexpr double kPreviewTopOffset = 121;

inline constexpr double kPreferencesGap = 8;

// Used for all placement when no screen is reported.
inline constexpr Rect kFallbackVisibleFrame{0, 0, 1440, 900};

// The visible frame of the screen holding point, else of the main screen, else the fallback.
Rect visibleFrameAt(const Screens& screens, std::optional<Point> point);

// clipCount × 50 + 170, at most the visible height − 20, at least 250.
double panelHeight(std::size_t clipCount, const Rect& visible);

// The panel below the status icon (above it when the icon sits in the lower half of its screen,
// as a tray on the bottom edge does), aligned to the icon as chosen and kept 8 points inside
// the visible frame; no taller than the room between the icon and the far edge, so that it
// never covers the icon, unless that room is less than the panel's minimum height.
Rect panelFrame(const Rect& icon, const Rect& visible, double height, PanelAlignment alignment);

// The measured text height raised to a whole point, + 24, at most the visible height − 16, at
// least 36.
double previewHeight(double measuredTextHeight, const Rect& visible);

// The preview beside the panel on the chosen side when it fits there, at the chosen height;
// rowMidY is the row's vertical centre in points down from the panel's top edge.
Rect previewFrame(const Rect& panel, const Rect& visible, double height, PreviewSide side,
                  PreviewPosition position, std::optional<double> rowMidY);

// The preferences window's origin beside the visible panel: on its left, else on its right,
// else against the edge of the roomier side; its top level with the panel's top. Window is its
// whole frame, title bar included: it stays 8 points inside the visible frame, and where it is
// too large for that, its top left corner stays on the screen.
Point preferencesOriginBesidePanel(const Rect& panel, const Rect& visible, Size window);
// The origin that centres the window in the visible frame; a window larger than the frame keeps
// its top left corner on the screen.
Point centredOrigin(const Rect& visible, Size window);

}  // namespace placement
}  // namespace kelvaro
