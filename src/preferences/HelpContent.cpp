#include "preferences/HelpContent.h"

#include "keyboard/KeyDisplay.h"
#include "keyboard/Shortcut.h"

namespace kelvaro {

HelpContent::HelpContent(Settings& settings) : m_settings(settings) {
    m_defaultsSubscription = m_settings.defaults().changed.connect([this](const std::string& key) {
        if (key == keys::hotkeyKeyCode || key == keys::hotkeyModifiers || key == keys::hotkeyLabel)
            changed.emit();
    });
}

std::vector<HelpShortcutRow> HelpContent::shortcutRows() const {
    namespace kc = keycode;
    const auto mask = static_cast<std::uint32_t>(m_settings.hotkeyModifiers());
    const auto code = static_cast<KeyCode>(m_settings.hotkeyKeyCode());
    return {
        {"Open Kelvaro panel", shortcutText(mask, code, m_settings.hotkeyLabelForShortcut())},
        {"Navigate clips", keyName(kc::upArrow) + " / " + keyName(kc::downArrow)},
        {"Cycle filter tabs (wraps around)",
         keyName(kc::tab) + " / " + chordText(carbon::shift, kc::tab)},
        {"Paste selected clip", keyName(kc::returnKey)},
        {"Paste clip at that position",
         chordText(carbon::command, kc::digit1) + " – " + chordText(carbon::command, kc::digit0)},
        // Space types a space while the search field holds text.
        {"Preview (search field empty)", keyName(kc::space)},
        {"Pin / unpin selected clip", chordText(carbon::command, kc::p)},
        {"Delete selected clip", chordText(carbon::command, kc::deleteBackward)},
        {"Close panel", keyName(kc::escape)},
    };
}

std::array<std::string, 5> HelpContent::tips() const {
    const std::string defaultText = shortcutText(
        default_shortcut::modifiers, default_shortcut::keyCode, default_shortcut::label);
    const std::string shiftTab = chordText(carbon::shift, keycode::tab);
    return {
        "• The \"Open Kelvaro\" shortcut is customizable — open the Shortcuts tab, click the "
        "shortcut field, and press any modifier+key combination (" +
            modifierList() + "). Press " + keyName(keycode::escape) +
            " to cancel, or use Reset to restore the default " + defaultText + ".",
        "• " + keyName(keycode::tab) + " / " + shiftTab +
            " cycles through the filter tabs (All → Pinned → Text → URL → …) with the same "
            "smooth pill animation used by mouse clicks. Rapid presses advance predictably — even "
            "mid-animation. Pressing past the last tab wraps back to the first. Disable in the "
            "Shortcuts tab if you need Tab for something else.",
        "• Pinned clips survive when the clip limit is reached.",
        "• File clips show their name in the list. Clicking reveals them in the file manager.",
        "• Use the Privacy tab to add applications whose copies should be ignored.",
    };
}

}  // namespace kelvaro
