#include "panel/ClipRow.h"

#include "capture/RelativeAge.h"
#include "keyboard/KeyDisplay.h"
#include "panel/ClipRowText.h"

namespace kelvaro {

Color clipTypeColor(ClipType type) {
    switch (type) {
        case ClipType::plainText:
            return accentGreen;
        case ClipType::url:
            return Color::named(ColorRole::systemBlue);
        case ClipType::email:
            return Color::named(ColorRole::systemOrange);
        case ClipType::code:
            return Color::named(ColorRole::systemPurple);
        case ClipType::file:
            return Color::named(ColorRole::systemYellow);
    }
    return accentGreen;
}

std::optional<std::string> shortcutLabel(long position) {
    if (position < 0 || position > 9) return std::nullopt;
    static constexpr KeyCode kDigits[] = {
        keycode::digit1, keycode::digit2, keycode::digit3, keycode::digit4, keycode::digit5,
        keycode::digit6, keycode::digit7, keycode::digit8, keycode::digit9, keycode::digit0};
    return chordText(carbon::command, kDigits[position]);
}

RowBackground rowBackground(bool selected, bool hovered) {
    if (selected && hovered) return {accentGreen.withOpacity(0.35), accentGreen.withOpacity(0.8)};
    if (selected) return {accentGreen.withOpacity(0.22), accentGreen.withOpacity(0.55)};
    if (hovered) {
        return {Color::named(ColorRole::primary, 0.06), Color::named(ColorRole::primary, 0.12)};
    }
    return {clearColor, clearColor};
}

std::vector<RowMenuItem> clipRowMenu(const ClipItem& clip, bool revealAvailable) {
    const RowMenuItem divider{true, {}, {}, false};
    std::vector<RowMenuItem> menu{{false, RowMenuAction::copy, "Copy", false},
                                  {false, RowMenuAction::pasteDirectly, "Paste Directly", false}};
    if (clip.isOverflow && revealAvailable) {
        menu.push_back({false, RowMenuAction::revealInFinder, "Show in File Manager", false});
    }
    menu.push_back(divider);
    menu.push_back({false, RowMenuAction::togglePin, clip.isPinned ? "Unpin" : "Pin", false});
    menu.push_back({false, RowMenuAction::rename, "Rename...", false});
    menu.push_back({false, RowMenuAction::quickLook, "Preview", false});
    menu.push_back(divider);
    menu.push_back({false, RowMenuAction::remove, "Delete", true});
    return menu;
}

ClipRowState clipRowState(const ClipItem& clip, long position, bool selected, bool hovered,
                          TimePoint now, const RowRenameState& rename) {
    ClipRowState row;
    row.isSelected = selected;
    row.isHovered = hovered;
    row.typeDot = clipTypeColor(clip.type);
    row.title = clipRowTitle(clip);
    // The dot separates: a row without a source application starts with its age.
    if (clip.sourceApp && !clip.sourceApp->empty()) {
        row.detailParts.push_back(*clip.sourceApp);
        row.detailParts.push_back("·");
    }
    row.detailParts.push_back(relativeAgeText(clip.createdAt, now));
    if (clip.isOverflow && clip.overflowByteCount) {
        row.detailParts.push_back("·");
        row.detailParts.push_back(clipRowSizeText(*clip.overflowByteCount));
    }
    const Color secondary = Color::named(ColorRole::secondary);
    if (clip.isOverflow)
        row.badges.push_back({"externaldrive", secondary, "Large clip — stored on disk"});
    if (clip.isPinned)
        row.badges.push_back({"pin.fill", Color::named(ColorRole::systemOrange), ""});
    row.shortcutLabel = shortcutLabel(position);
    row.background = rowBackground(selected, hovered);
    row.isRenaming = rename.isRenaming;
    row.renameText = rename.text;
    return row;
}

}  // namespace kelvaro
