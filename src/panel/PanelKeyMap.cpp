#include "panel/PanelKeyMap.h"

#include <unicode/uchar.h>

#include <cmath>
#include <optional>

#include "capture/UnicodeText.h"

namespace kelvaro {

namespace {

enum class Modifiers { any, withoutShift, withShift, withCommand, withoutCommand };

struct Rule {
    bool (*key)(const KeyEvent&);
    Modifiers modifiers;
    bool (*condition)(const KeyEvent&, const PanelKeyContext&);
    PanelKeyEffect effect;
    bool consumed;
};

bool has(const KeyEvent& e, ModifierFlags flag) {
    return (e.modifiers & flag) != 0;
}

// The first character the key types, if it types any.
std::optional<char32_t> firstCharacter(const KeyEvent& e) {
    if (e.characters.empty()) return std::nullopt;
    std::size_t i = 0;
    return unicode::decodeNext(e.characters, i);
}

bool modifiersMatch(const KeyEvent& e, Modifiers modifiers) {
    switch (modifiers) {
        case Modifiers::any:
            return true;
        case Modifiers::withoutShift:
            return !has(e, modifier::shift);
        case Modifiers::withShift:
            return has(e, modifier::shift);
        case Modifiers::withCommand:
            return has(e, modifier::command);
        case Modifiers::withoutCommand:
            return !has(e, modifier::command);
    }
    return false;
}

// The whole-number value of the key's character, when it has one (the platform's notion of a
// digit: any character with a non-negative integral numeric value).
std::optional<long> digitValue(const KeyEvent& e) {
    const auto c = firstCharacter(e);
    if (!c) return std::nullopt;
    const double value = u_getNumericValue(static_cast<UChar32>(*c));
    if (value == U_NO_NUMERIC_VALUE || value < 0 || value != std::floor(value) || value > 1e9) {
        return std::nullopt;
    }
    return static_cast<long>(value);
}

std::size_t digitPosition(long digit) {
    return digit == 0 ? 9 : static_cast<std::size_t>(digit - 1);
}

template <KeyCode Code>
bool keyCode(const KeyEvent& e) {
    return e.keyCode == Code;
}
bool anyKey(const KeyEvent&) {
    return true;
}
bool noCharacter(const KeyEvent& e) {
    return e.characters.empty();
}
bool letterP(const KeyEvent& e) {
    const auto c = firstCharacter(e);
    return c == U'p' || c == U'P';
}
bool digit(const KeyEvent& e) {
    return digitValue(e).has_value();
}

bool always(const KeyEvent&, const PanelKeyContext&) {
    return true;
}
bool renameFocused(const KeyEvent&, const PanelKeyContext& c) {
    return c.renameFieldFocused;
}
bool hasSelected(const KeyEvent&, const PanelKeyContext& c) {
    return c.hasSelectedClip;
}
bool tabCyclingOff(const KeyEvent&, const PanelKeyContext& c) {
    return !c.tabCyclingEnabled;
}
bool previewVisible(const KeyEvent&, const PanelKeyContext& c) {
    return c.previewVisible;
}
bool searchNotEmpty(const KeyEvent&, const PanelKeyContext& c) {
    return !c.searchEmpty;
}
bool searchEmpty(const KeyEvent&, const PanelKeyContext& c) {
    return c.searchEmpty;
}
bool directPasteOff(const KeyEvent&, const PanelKeyContext& c) {
    return !c.directPasteEnabled;
}
bool positionExists(const KeyEvent& e, const PanelKeyContext& c) {
    return digitPosition(*digitValue(e)) < c.filteredCount;
}

using K = PanelKeyEffect;
using M = Modifiers;
constexpr bool consumed = true, passed = false;

// Tried from top to bottom.
constexpr Rule kRules[] = {
    {keyCode<keycode::returnKey>, M::any, renameFocused, K::none, passed},
    // A rename field with the focus gets the keys that edit a name: spaces, cursor keys, Escape.
    {anyKey, M::withoutCommand, renameFocused, K::none, passed},
    {keyCode<keycode::returnKey>, M::any, hasSelected, K::pasteSelected, consumed},
    {keyCode<keycode::returnKey>, M::any, always, K::none, consumed},
    {keyCode<keycode::tab>, M::any, tabCyclingOff, K::none, passed},
    {keyCode<keycode::tab>, M::withoutShift, always, K::cycleTabForward, consumed},
    {keyCode<keycode::tab>, M::withShift, always, K::cycleTabBackward, consumed},
    // A search for several words: the space is the field's while it holds text.
    {keyCode<keycode::space>, M::any, searchNotEmpty, K::none, passed},
    {keyCode<keycode::space>, M::any, previewVisible, K::hidePreview, consumed},
    {keyCode<keycode::space>, M::any, hasSelected, K::showPreview, consumed},
    {keyCode<keycode::space>, M::any, always, K::none, consumed},
    {keyCode<keycode::downArrow>, M::any, always, K::moveSelectionDown, consumed},
    {keyCode<keycode::upArrow>, M::any, always, K::moveSelectionUp, consumed},
    {keyCode<keycode::deleteBackward>, M::withCommand, always, K::deleteSelected, consumed},
    // Home, End and Delete move in and edit the search text while there is one; the list has
    // them only while the field is empty. The field has no use for Page Up and Page Down.
    {keyCode<keycode::home>, M::withoutCommand, searchEmpty, K::selectFirst, consumed},
    {keyCode<keycode::end>, M::withoutCommand, searchEmpty, K::selectLast, consumed},
    {keyCode<keycode::forwardDelete>, M::withoutCommand, searchEmpty, K::deleteSelected, consumed},
    {keyCode<keycode::pageUp>, M::withoutCommand, always, K::pageUp, consumed},
    {keyCode<keycode::pageDown>, M::withoutCommand, always, K::pageDown, consumed},
    {keyCode<keycode::escape>, M::any, searchNotEmpty, K::clearSearch, consumed},
    {keyCode<keycode::escape>, M::any, always, K::close, consumed},
    // Typing goes to the search field; so does a plain ⌫.
    {anyKey, M::withoutCommand, always, K::none, passed},
    {noCharacter, M::withCommand, always, K::none, passed},
    {letterP, M::withCommand, hasSelected, K::togglePinSelected, consumed},
    {letterP, M::withCommand, always, K::none, consumed},
    {digit, M::withCommand, directPasteOff, K::none, passed},
    {digit, M::withCommand, positionExists, K::pasteAtPosition, consumed},
    {digit, M::withCommand, always, K::none, passed},
    {anyKey, M::withCommand, always, K::none, passed},
};

}  // namespace

PanelKeyDecision decidePanelKey(const KeyEvent& event, const PanelKeyContext& context) {
    for (const Rule& rule : kRules) {
        if (!rule.key(event) || !modifiersMatch(event, rule.modifiers) ||
            !rule.condition(event, context)) {
            continue;
        }
        PanelKeyDecision decision{rule.effect, 0, rule.consumed};
        if (rule.effect == K::pasteAtPosition)
            decision.position = digitPosition(*digitValue(event));
        return decision;
    }
    return {};
}

}  // namespace kelvaro
