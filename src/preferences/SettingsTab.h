#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kelvaro {

// The tabs of the preferences, in toolbar order. The raw value ("general", "shortcuts", ...)
// is also the identifier of the tab's toolbar item.
enum class SettingsTab { general, shortcuts, privacy, data, help, about };

inline constexpr std::array<SettingsTab, 6> kAllSettingsTabs{
    SettingsTab::general, SettingsTab::shortcuts, SettingsTab::privacy,
    SettingsTab::data,    SettingsTab::help,      SettingsTab::about};

std::string_view settingsTabRawValue(SettingsTab tab);
// The tab whose raw value is exactly `rawValue` (case-sensitive), or nothing.
std::optional<SettingsTab> settingsTabFromRawValue(std::string_view rawValue);

// The toolbar item of a tab: its label (also its tooltip and accessibility text) and the name
// of its symbol image.
std::string_view settingsTabLabel(SettingsTab tab);
std::string_view settingsTabSymbol(SettingsTab tab);

}  // namespace kelvaro
