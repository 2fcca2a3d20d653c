#pragma once

#include <cstdint>
#include <optional>

namespace kelvaro {

// A key-down as the panel sees it: the virtual key code (the macOS numbering, which the backend
// maps native keys to), the modifier flags in the same bit layout, and the first character the
// key yields without modifiers, if it yields one.
struct PanelKeyEvent {
    int keyCode = 0;
    std::uint64_t modifierFlags = 0;
    std::optional<char32_t> character;
};

namespace key_codes {
inline constexpr int returnKey = 36;
inline constexpr int tab = 48;
inline constexpr int space = 49;
inline constexpr int deleteKey = 51;
inline constexpr int escape = 53;
inline constexpr int downArrow = 125;
inline constexpr int upArrow = 126;
}  // namespace key_codes

namespace modifier_flags {
inline constexpr std::uint64_t shift = 1u << 17;
inline constexpr std::uint64_t command = 1u << 20;
}  // namespace modifier_flags

enum class PanelKeyEffect {
    none,
    pasteSelected,     // pasteClipDirectly with the selected clip
    cycleTabForward,   // hide the preview, then cycle the filter tab
    cycleTabBackward,  // hide the preview, then cycle the filter tab backward
    hidePreview,
    showPreview,        // the selected clip at the selected row's height
    moveSelectionDown,  // hide the preview, then moveSelection(+1)
    moveSelectionUp,    // hide the preview, then moveSelection(-1)
    deleteSelected,     // deleteSelectedClip
    clearSearch,        // empty the search, select the first clip of the new list
    close,              // close the panel
    togglePinSelected,  // pin or unpin the selected clip
    pasteAtPosition,    // pasteClipDirectly with the clip at KeyDecision::position
};

// What the key table reads besides the key itself. Settings are read afresh for every key.
struct PanelKeyContext {
    bool renameFieldFocused = false;
    bool hasSelectedClip = false;  // the filtered list is not empty
    std::size_t filteredCount = 0;
    bool previewVisible = false;
    bool searchEmpty = true;
    bool tabCyclingEnabled = true;
    bool directPasteEnabled = true;
};

struct PanelKeyDecision {
    PanelKeyEffect effect = PanelKeyEffect::none;
    std::size_t position = 0;  // the list position of pasteAtPosition
    bool consumed = false;     // false: the key goes on unchanged (normally to the search field)
    friend bool operator==(const PanelKeyDecision&, const PanelKeyDecision&) = default;
};

// The panel's key map: the first rule whose key, modifiers and condition match decides. Only the
// Command and Shift flags are ever looked at, and only where a rule names them: Shift+Return
// pastes, Option+Down moves the selection. ⌘1 … ⌘9 name positions 0 … 8 and ⌘0 position 9.
PanelKeyDecision decidePanelKey(const PanelKeyEvent& event, const PanelKeyContext& context);

}  // namespace kelvaro
