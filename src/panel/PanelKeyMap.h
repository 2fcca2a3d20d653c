#pragma once

#include <cstddef>

#include "platform/KeyEvent.h"

namespace kelvaro {

enum class PanelKeyEffect {
    none,
    pasteSelected,     // pasteClipDirectly with the selected clip
    cycleTabForward,   // hide the preview, then cycle the filter tab
    cycleTabBackward,  // hide the preview, then cycle the filter tab backward
    hidePreview,
    showPreview,        // the selected clip at the selected row's height
    moveSelectionDown,  // hide the preview, then moveSelection(+1)
    moveSelectionUp,    // hide the preview, then moveSelection(-1)
    selectFirst,        // hide the preview, then select the first row
    selectLast,         // hide the preview, then select the last row
    pageDown,           // hide the preview, then move down by the rows the list shows at once
    pageUp,             // hide the preview, then move up by the rows the list shows at once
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

// The panel's key map, over the key code, the Command and Shift flags and the first character the
// key types: the first rule whose key, modifiers and condition match decides. Only the
// Command and Shift flags are ever looked at, and only where a rule names them: Shift+Return
// pastes, Option+Down moves the selection. While a row's rename field has the keyboard focus,
// Return and every key without Command go to the field. Keys the search field needs while it
// holds text go to it: Space types a space there (it toggles the preview only while the field is
// empty), and Home, End and Delete move in or edit its text. ⌘1 … ⌘9 name positions 0 … 8 and ⌘0
// position 9.
PanelKeyDecision decidePanelKey(const KeyEvent& event, const PanelKeyContext& context);

}  // namespace kelvaro
