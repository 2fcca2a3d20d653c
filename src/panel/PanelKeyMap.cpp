#include "panel/PanelKeyMap.h"

#include <unicode/uchar.h>

#include <cmath>

namespace kelvaro {

namespace {

enum class Modifiers { any, withoutShift, withShift, withCommand, withoutCommand };

struct Rule {
    bool (*key)(const PanelKeyEvent&);
    Modifiers modifiers;
    bool (*condition)(const PanelKeyEvent&, const PanelKeyContext&);
    PanelKeyEffect effect;
    bool consumed;
};

bool has(const PanelKeyEvent& e, std::uint64_t flag) {
    return (e.modifierFlags & flag) != 0;
}

bool modifiersMatch(const PanelKeyEvent& e, Modifiers modifiers) {
    switch (modifiers) {
        case Modifiers::any:
            return true;
        case Modifiers::withoutShift:
            return !has(e, modifier_flags::shift);
        case Modifiers::withShift:
            return has(e, modifier_flags::shift);
        case Modifiers::withCommand:
            return has(e, modifier_flags::command);
        case Modifiers::withoutCommand:
            return !has(e, modifier_flags::command);
    }
    return false;
}

// The whole-number value of the key's character, when it has one (the platform's notion of a
// digit: any character with a non-negative integral numeric value).
std::optional<long> digitValue(const PanelKeyEvent& e) {
    if (!e.character) return std::nullopt;
    const double value = u_getNumericValue(static_cast<UChar32>(*e.character));
    if (value == U_NO_NUMERIC_VALUE || value < 0 || value != std::floor(value) || value > 1e9) {
        return std::nullopt;
    }
    return static_cast<long>(value);
}

std::size_t digitPosition(long digit) {
    return digit == 0 ? 9 : static_cast<std::size_t>(digit - 1);
}

template <int Code>
bool keyCode(const PanelKeyEvent& e) {
    return e.keyCode == Code;
}
bool anyKey(const PanelKeyEvent&) {
    return true;
}
bool noCharacter(const PanelKeyEvent& e) {
    return !e.character;
}
bool letterP(const PanelKeyEvent& e) {
    return e.character == U'p' || e.character == U'P';
}
bool digit(const PanelKeyEvent& e) {
    return digitValue(e).has_value();
}

bool always(const PanelKeyEvent&, const PanelKeyContext&) {
    return true;
}
bool renameFocused(const PanelKeyEvent&, const PanelKeyContext& c) {
    return c.renameFieldFocused;
}
bool hasSelected(const PanelKeyEvent&, const PanelKeyContext& c) {
    return c.hasSelectedClip;
}
bool tabCyclingOff(const PanelKeyEvent&, const PanelKeyContext& c) {
    return !c.tabCyclingEnabled;
}
bool previewVisible(const PanelKeyEvent&, const PanelKeyContext& c) {
    return c.previewVisible;
}
bool searchNotEmpty(const PanelKeyEvent&, const PanelKeyContext& c) {
    return !c.searchEmpty;
}
bool directPasteOff(const PanelKeyEvent&, const PanelKeyContext& c) {
    return !c.directPasteEnabled;
}
bool positionExists(const PanelKeyEvent& e, const PanelKeyContext& c) {
    return digitPosition(*digitValue(e)) < c.filteredCount;
}

using K = PanelKeyEffect;
using M = Modifiers;
constexpr bool consumed = true, passed = false;

// Tried from top to bottom.
constexpr Rule kRules[] = {
    {keyCode<key_codes::returnKey>, M::any, renameFocused, K::none, passed},
    {keyCode<key_codes::returnKey>, M::any, hasSelected, K::pasteSelected, consumed},
    {keyCode<key_codes::returnKey>, M::any, always, K::none, consumed},
    {keyCode<key_codes::tab>, M::any, tabCyclingOff, K::none, passed},
    {keyCode<key_codes::tab>, M::withoutShift, always, K::cycleTabForward, consumed},
    {keyCode<key_codes::tab>, M::withShift, always, K::cycleTabBackward, consumed},
    {keyCode<key_codes::space>, M::any, previewVisible, K::hidePreview, consumed},
    {keyCode<key_codes::space>, M::any, hasSelected, K::showPreview, consumed},
    {keyCode<key_codes::space>, M::any, always, K::none, consumed},
    {keyCode<key_codes::downArrow>, M::any, always, K::moveSelectionDown, consumed},
    {keyCode<key_codes::upArrow>, M::any, always, K::moveSelectionUp, consumed},
    {keyCode<key_codes::deleteKey>, M::withCommand, always, K::deleteSelected, consumed},
    {keyCode<key_codes::escape>, M::any, searchNotEmpty, K::clearSearch, consumed},
    {keyCode<key_codes::escape>, M::any, always, K::close, consumed},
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

PanelKeyDecision decidePanelKey(const PanelKeyEvent& event, const PanelKeyContext& context) {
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
