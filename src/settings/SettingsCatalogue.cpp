#include "settings/SettingsCatalogue.h"

#include <algorithm>

#include "keyboard/Shortcut.h"

namespace kelvaro {

namespace {

constexpr std::array<std::string_view, 2> kChevronChoices{"hover", "click"};
constexpr std::array<std::string_view, 3> kThemeChoices{"auto", "light", "dark"};
constexpr std::array<std::string_view, 3> kAlignmentChoices{"left", "middle", "right"};
constexpr std::array<std::string_view, 2> kSideChoices{"left", "right"};
constexpr std::array<std::string_view, 3> kPositionChoices{"top", "middle", "follow"};

constexpr SettingDefinition boolean(std::string_view key, bool def) {
    return {key, SettingType::boolean, true, def};
}
constexpr std::int64_t kAnyInt = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLargestUInt32 = 4294967295;

constexpr SettingDefinition integer(std::string_view key, std::int64_t def, std::int64_t minimum,
                                    std::int64_t maximum = kAnyInt) {
    return {key, SettingType::integer, true, false, def, {}, {}, minimum, maximum};
}
constexpr SettingDefinition text(std::string_view key, std::string_view def,
                                 std::span<const std::string_view> choices = {}) {
    return {key, SettingType::string, true, false, 0, def, choices};
}

constexpr std::array<SettingDefinition, 24> kCatalogue{{
    boolean(keys::privateModeEnabled, false),
    {keys::ignoredBundleIDs, SettingType::stringArray},
    // The limits count 0 or less as absent.
    integer(keys::maxClips, 500, 1),
    integer(keys::maxClipSizeKB, 64, 1),
    {keys::maxClipSizeMB, SettingType::integer, false, false, 0, {}, {}, 1},
    integer(keys::maxTotalSizeMB, 500, 1),
    boolean(keys::skipMaxClipsWarning, false),
    // Key code and modifier mask are 32-bit values of the hot-key interface.
    integer(keys::hotkeyKeyCode, default_shortcut::keyCode, 0, kLargestUInt32),
    integer(keys::hotkeyModifiers, default_shortcut::modifiers, 0, kLargestUInt32),
    text(keys::hotkeyLabel, default_shortcut::label),
    boolean(keys::enableDirectPaste, true),
    boolean(keys::enableTabCycling, true),
    text(keys::chevronActivation, "hover", kChevronChoices),
    boolean(keys::showCountInMenuBar, false),
    boolean(keys::playSoundOnCopy, false),
    text(keys::copySoundName, "Tink", kSystemSoundNames),
    boolean(keys::playSoundOnSelect, false),
    text(keys::selectSoundName, "Pop", kSystemSoundNames),
    boolean(keys::playSoundOnPaste, false),
    text(keys::pasteSoundName, "Hero", kSystemSoundNames),
    text(keys::theme, "auto", kThemeChoices),
    text(keys::panelAlignment, "middle", kAlignmentChoices),
    text(keys::previewSide, "right", kSideChoices),
    text(keys::previewPosition, "middle", kPositionChoices),
}};

}  // namespace

std::span<const SettingDefinition> settingsCatalogue() {
    return kCatalogue;
}

const SettingDefinition* findSetting(std::string_view key) {
    auto it = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                           [&](const SettingDefinition& d) { return d.key == key; });
    return it == kCatalogue.end() ? nullptr : &*it;
}

std::string_view settingTypeName(SettingType type) {
    switch (type) {
        case SettingType::boolean:
            return "boolean";
        case SettingType::integer:
            return "integer";
        case SettingType::string:
            return "string";
        case SettingType::stringArray:
            return "array of strings";
    }
    return "unknown";
}

}  // namespace kelvaro
