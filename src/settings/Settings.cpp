#include "settings/Settings.h"

#include <cassert>

namespace kelvaro {

namespace {

const SettingDefinition& definition(std::string_view key) {
    const SettingDefinition* def = findSetting(key);
    assert(def && "every key read through Settings is in the catalogue");
    return *def;
}

}  // namespace

bool Settings::readBool(std::string_view key) const {
    // For the true-default switches an absent key must read as true, so absence is decided by
    // the object lookup rather than by a boolean read that cannot tell absent from false.
    const SettingDefinition& def = definition(key);
    if (!m_defaults.hasObject(key)) return def.defaultBool;
    return m_defaults.boolValue(key).value_or(def.defaultBool);
}

std::int64_t Settings::readInt(std::string_view key) const {
    return m_defaults.intValue(key).value_or(definition(key).defaultInt);
}

std::string Settings::readString(std::string_view key) const {
    if (auto value = m_defaults.stringValue(key)) return *value;
    return std::string(definition(key).defaultString);
}

std::int64_t Settings::readPositive(std::string_view key) const {
    const auto value = m_defaults.intValue(key);
    return value && *value >= 1 ? *value : definition(key).defaultInt;
}

std::int64_t Settings::readUInt32(std::string_view key) const {
    const auto value = m_defaults.intValue(key);
    return value && *value >= 0 && *value <= 4294967295LL ? *value : definition(key).defaultInt;
}

std::vector<std::string> Settings::ignoredBundleIDs() const {
    return m_defaults.stringArrayValue(keys::ignoredBundleIDs).value_or(std::vector<std::string>{});
}

std::int64_t Settings::readMaxClipSizeKBMigrating() {
    if (const auto kb = m_defaults.intValue(keys::maxClipSizeKB); kb && *kb >= 1) return *kb;
    if (const auto mb = m_defaults.intValue(keys::maxClipSizeMB); mb && *mb >= 1) {
        const std::int64_t migrated = *mb * 1024;
        m_defaults.set(keys::maxClipSizeKB, migrated);
        m_defaults.remove(keys::maxClipSizeMB);
        return migrated;
    }
    // An unusable megabyte value stays where it is; the default applies.
    return definition(keys::maxClipSizeKB).defaultInt;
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
