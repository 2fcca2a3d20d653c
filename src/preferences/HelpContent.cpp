#include "preferences/HelpContent.h"

#include "preferences/HotkeyRecorder.h"

namespace kelvaro {

HelpContent::HelpContent(Settings& settings, const ShortcutHost& host)
    : m_settings(settings), m_host(host) {
    m_defaultsSubscription = m_settings.defaults().changed.connect([this](const std::string& key) {
        if (key == keys::hotkeyKeyCode || key == keys::hotkeyModifiers || key == keys::hotkeyLabel)
            changed.emit();
    });
}

std::vector<HelpShortcutRow> HelpContent::shortcutRows() const {
    const auto mask = static_cast<std::uint32_t>(m_settings.hotkeyModifiers());
    return {
        {"Open Kelvaro panel", m_host.hotkeyDisplayString(mask, m_settings.hotkeyLabel())},
        {"Navigate clips", "↑ ↓"},
        {"Cycle filter tabs (wraps around)", "Tab / ⇧Tab"},
        {"Paste selected clip", "Return"},
        {"Paste clip at that position", "⌘1 – ⌘0"},
        {"Quick Look preview", "Space"},
        {"Pin / unpin selected clip", "⌘P"},
        {"Delete selected clip", "⌘⌫"},
        {"Close panel", "Esc"},
    };
}

std::array<std::string, 5> HelpContent::tips() const {
    const std::string defaultShortcut = m_host.hotkeyDisplayString(
        HotkeyRecorder::kDefaultModifiers, HotkeyRecorder::kDefaultLabel);
    return {
        "• The \"Open Kelvaro\" shortcut is customizable — open the Shortcuts tab, click the "
        "shortcut field, and press any modifier+key combination (⌃, ⌥, ⇧, ⌘). Press Esc to "
        "cancel, or use Reset to restore the default " +
            defaultShortcut + ".",
        "• Tab / ⇧Tab cycles through the filter tabs (All → Pinned → Text → URL → …) with the same "
        "smooth pill animation used by mouse clicks. Rapid presses advance predictably — even "
        "mid-animation. Pressing past the last tab wraps back to the first. Disable in the "
        "Shortcuts tab if you need Tab for something else.",
        "• Pinned clips survive when the clip limit is reached.",
        "• File clips show their name in the list. Clicking reveals them in Finder.",
        "• Use the Privacy tab to add app bundle IDs whose copies should be ignored.",
    };
}

}  // namespace kelvaro
