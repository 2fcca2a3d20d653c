#pragma once

#include <optional>
#include <string>
#include <vector>

#include "capture/ClipItem.h"
#include "panel/PanelStyle.h"
#include "platform/Time.h"

namespace kelvaro {

// The fill and the 1-point inner border of a row's rounded background.
struct RowBackground {
    Color fill;
    Color border;  // clear: no border
    friend bool operator==(const RowBackground&, const RowBackground&) = default;
};

// A small symbol on the right of a row.
struct RowBadge {
    std::string symbol;
    Color color;
    std::string tooltip;  // empty for none
};

// One row of the panel's list, ready to draw: the type dot, a column with the title (or the
// rename field) over the detail line, a flexible space, then the badges left to right: the drive
// symbol of an overflow clip, the pin of a pinned clip, the ⌘-label of the first ten rows.
struct ClipRowState {
    bool isSelected = false;
    bool isHovered = false;
    Color typeDot;      // a filled circle of panel_metrics::rowTypeDotSize
    std::string title;  // one line, cut at the end with an ellipsis
    Font titleFont{FontStyle::system, 13, FontWeight::regular};
    // The detail line's parts, 4 points apart, in the caption-2 font and the secondary colour:
    // the source application when known, "·", the age, and for an overflow clip of known size
    // "·" and that size.
    std::vector<std::string> detailParts;
    Font detailFont{FontStyle::caption2};
    Color detailColor = Color::named(ColorRole::secondary);
    std::vector<RowBadge> badges;  // the symbols, in the caption-2 font
    // "Ctrl+1" … "Ctrl+9", "Ctrl+0" on positions 0 … 9 (the platform's key names); in the
    // caption-2 font and the secondary colour on the secondary colour at 15 %, rounded by
    // panel_metrics::shortcutLabelCornerRadius, with inner margins of 4 (left, right) and 2
    // (top, bottom).
    std::optional<std::string> shortcutLabel;
    Color shortcutLabelBackground = Color::named(ColorRole::secondary, 0.15);
    RowBackground background;
    // While renaming, a borderless field with this placeholder replaces the title and edits
    // renameText; showing it does not move the keyboard focus.
    bool isRenaming = false;
    std::string renameText;
    std::string renamePlaceholder = "Name...";
};

enum class RowMenuAction {
    copy,
    pasteDirectly,
    revealInFinder,
    togglePin,
    rename,
    quickLook,
    remove
};

// An entry of a row's context menu: a command or a divider.
struct RowMenuItem {
    bool isSeparator = false;
    RowMenuAction action = RowMenuAction::copy;
    std::string title;
    bool isDestructive = false;  // drawn in red
};

Color clipTypeColor(ClipType type);
// The ⌘-label of a row position, none from position 10 on (and for negative positions).
std::optional<std::string> shortcutLabel(long position);
RowBackground rowBackground(bool selected, bool hovered);
// "Show in File Manager" is offered only for overflow clips, and only when revealing is available.
std::vector<RowMenuItem> clipRowMenu(const ClipItem& clip, bool revealAvailable = true);

struct RowRenameState {
    bool isRenaming = false;
    std::string text;
};

ClipRowState clipRowState(const ClipItem& clip, long position, bool selected, bool hovered,
                          TimePoint now, const RowRenameState& rename = {});

}  // namespace kelvaro
