#include "settings/Settings.h"

#include <limits>

namespace kelvaro {

namespace {

// A key outside the catalogue (a caller's typo) reads as false, 0 or "" rather than crashing.
const SettingDefinition& definition(std::string_view key) {
    static constexpr SettingDefinition kUnknown{{}, SettingType::string, false};
    const SettingDefinition* def = findSetting(key);
    return def ? *def : kUnknown;
}

}  // namespace

bool Settings::readBool(std::string_view key) const {
    // For the true-default switches an absent key must read as true, so absence is decided by
    // the object lookup rather than by a boolean read that cannot tell absent from false.
    const SettingDefinition& def = definition(key);
    if (!m_defaults.hasObject(key)) return def.defaultBool;
    return m_defaults.boolValue(key).value_or(def.defaultBool);
}

std::optional<std::int64_t> Settings::usableInt(std::string_view key) const {
    const SettingDefinition& def = definition(key);
    const auto value = m_defaults.intValue(key);
    if (value && *value >= def.minimumInt && *value <= def.maximumInt) return value;
    return std::nullopt;
}

std::int64_t Settings::readInt(std::string_view key) const {
    return usableInt(key).value_or(definition(key).defaultInt);
}

std::string Settings::readString(std::string_view key) const {
    if (auto value = m_defaults.stringValue(key)) return *value;
    return std::string(definition(key).defaultString);
}

std::vector<std::string> Settings::ignoredBundleIDs() const {
    return m_defaults.stringArrayValue(keys::ignoredBundleIDs).value_or(std::vector<std::string>{});
}

std::int64_t Settings::readMaxClipSizeKBMigrating() {
    if (const auto kb = usableInt(keys::maxClipSizeKB)) return *kb;
    // A megabyte value too large to count in kilobytes is as unusable as 0.
    constexpr std::int64_t kLargestMB = std::numeric_limits<std::int64_t>::max() / 1024;
    if (const auto mb = usableInt(keys::maxClipSizeMB); mb && *mb <= kLargestMB) {
        const std::int64_t migrated = *mb * 1024;
        m_defaults.set(keys::maxClipSizeKB, migrated);
        m_defaults.remove(keys::maxClipSizeMB);
        return migrated;
    }
    // An unusable megabyte value stays where it is; the default applies.
    return definition(keys::maxClipSizeKB).defaultInt;
}

std::string Settings::hotkeyLabelForShortcut() const {
    std::string label = hotkeyLabel();
    return label.empty() ? std::string(definition(keys::hotkeyLabel).defaultString) : label;
}

void Settings::setHotkey(std::int64_t keyCode, std::int64_t modifiers, std::string label) {
    m_defaults.set(keys::hotkeyKeyCode, keyCode);
    m_defaults.set(keys::hotkeyModifiers, modifiers);
    m_defaults.set(keys::hotkeyLabel, std::move(label));
}

ChevronActivation Settings::chevronActivation() const {
    return readString(keys::chevronActivation) == "click" ? ChevronActivation::click
                                                          : ChevronActivation::hover;
}

Theme Settings::theme() const {
    const std::string value = readString(keys::theme);
    if (value == "light") return Theme::light;
    if (value == "dark") return Theme::dark;
    return Theme::automatic;
}

PanelAlignment Settings::panelAlignment() const {
    const std::string value = readString(keys::panelAlignment);
    if (value == "left") return PanelAlignment::left;
    if (value == "right") return PanelAlignment::right;
    return PanelAlignment::middle;
}

PreviewSide Settings::previewSide() const {
    return readString(keys::previewSide) == "right" ? PreviewSide::right : PreviewSide::left;
}

PreviewPosition Settings::previewPosition() const {
    const std::string value = readString(keys::previewPosition);
    if (value == "top") return PreviewPosition::top;
    if (value == "follow") return PreviewPosition::follow;
    return PreviewPosition::middle;
}

}  // namespace kelvaro
