#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/Signal.h"

namespace kelvaro {

// The tabs of the preferences window, in toolbar order. Their identifiers are persisted nowhere
// but name the toolbar items.
enum class SettingsTab { general, shortcuts, privacy, data, help, about };

inline constexpr std::array<SettingsTab, 6> kAllSettingsTabs{
    SettingsTab::general, SettingsTab::shortcuts, SettingsTab::privacy,
    SettingsTab::data,    SettingsTab::help,      SettingsTab::about};

// "general", "shortcuts", "privacy", "data", "help", "about".
std::string_view settingsTabIdentifier(SettingsTab tab);
std::optional<SettingsTab> settingsTabFromIdentifier(std::string_view identifier);

// The selected tab, shared by the window's toolbar and the preferences view, which shows the tab
// it names and follows every change. Main thread only.
class SettingsTabSelection {
public:
    explicit SettingsTabSelection(SettingsTab initial = SettingsTab::general)
        : m_selection(initial) {}

    SettingsTab selection() const { return m_selection; }
    void setSelection(SettingsTab tab) {
        if (tab == m_selection) return;
        m_selection = tab;
        changed.emit(tab);
    }

    Signal<SettingsTab> changed;

private:
    SettingsTab m_selection;
};

}  // namespace kelvaro
