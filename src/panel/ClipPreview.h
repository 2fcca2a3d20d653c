#pragma once

#include <string>

#include "capture/ClipItem.h"
#include "panel/PanelStyle.h"

namespace kelvaro {

// What the preview window shows for a clip: the beginning of its stored text (for an overflow
// clip the shortened text kept in the history; the preview never reads overflow files), on the
// panel's blurred background with an inner margin of panel_metrics::previewInset, in the label
// colour, neither selectable nor editable, cut off at the bottom when taller than the window.
struct ClipPreviewContent {
    std::string text;
    bool monospaced = false;  // code clips only
    Font font;
    Color textColor = Color::named(ColorRole::primary);
};

// The bounds that keep the preview's layout and measurement small whatever the clip's size.
inline constexpr int kPreviewLineBound = 200;
inline constexpr std::size_t kPreviewByteBound = 16384;

// The preview's text alone: at most 200 lines and 16,384 bytes, cut at a whole character; the
// preview window is measured on the same text.
std::string clipPreviewText(const ClipItem& clip);
ClipPreviewContent clipPreviewContent(const ClipItem& clip);

}  // namespace kelvaro
