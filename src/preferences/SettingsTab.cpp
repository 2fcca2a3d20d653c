#include "preferences/SettingsTab.h"

namespace kelvaro {

namespace {
struct TabNames {
    std::string_view rawValue, label, symbol;
};
constexpr std::array<TabNames, 6> kTabNames{{
    {"general", "General", "gear"},
    {"shortcuts", "Shortcuts", "keyboard"},
    {"privacy", "Privacy", "lock.shield"},
    {"data", "Data", "externaldrive"},
    {"help", "Help", "questionmark.circle"},
    {"about", "About", "info.circle"},
}};

const TabNames& namesOf(SettingsTab tab) {
    return kTabNames[static_cast<std::size_t>(tab)];
}
}  // namespace

std::string_view settingsTabRawValue(SettingsTab tab) {
    return namesOf(tab).rawValue;
}
std::string_view settingsTabLabel(SettingsTab tab) {
    return namesOf(tab).label;
}
std::string_view settingsTabSymbol(SettingsTab tab) {
    return namesOf(tab).symbol;
}

std::optional<SettingsTab> settingsTabFromRawValue(std::string_view rawValue) {
    for (SettingsTab tab : kAllSettingsTabs)
        if (settingsTabRawValue(tab) == rawValue) return tab;
    return std::nullopt;
}

}  // namespace kelvaro
