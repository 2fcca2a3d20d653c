#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

namespace kelvaro {

// Every persistent setting's key, as stored in the user-defaults store.
namespace keys {
inline constexpr std::string_view privateModeEnabled = "privateModeEnabled";
inline constexpr std::string_view ignoredBundleIDs = "ignoredBundleIDs";
inline constexpr std::string_view maxClips = "maxClips";
inline constexpr std::string_view maxClipSizeKB = "maxClipSizeKB";
inline constexpr std::string_view maxClipSizeMB = "maxClipSizeMB";
inline constexpr std::string_view maxTotalSizeMB = "maxTotalSizeMB";
inline constexpr std::string_view skipMaxClipsWarning = "skipMaxClipsWarning";
inline constexpr std::string_view hotkeyKeyCode = "hotkeyKeyCode";
inline constexpr std::string_view hotkeyModifiers = "hotkeyModifiers";
inline constexpr std::string_view hotkeyLabel = "hotkeyLabel";
inline constexpr std::string_view enableDirectPaste = "enableDirectPaste";
inline constexpr std::string_view enableTabCycling = "enableTabCycling";
inline constexpr std::string_view chevronActivation = "chevronActivation";
inline constexpr std::string_view showCountInMenuBar = "showCountInMenuBar";
inline constexpr std::string_view playSoundOnCopy = "playSoundOnCopy";
inline constexpr std::string_view copySoundName = "copySoundName";
inline constexpr std::string_view playSoundOnSelect = "playSoundOnSelect";
inline constexpr std::string_view selectSoundName = "selectSoundName";
inline constexpr std::string_view playSoundOnPaste = "playSoundOnPaste";
inline constexpr std::string_view pasteSoundName = "pasteSoundName";
inline constexpr std::string_view theme = "theme";
inline constexpr std::string_view panelAlignment = "panelAlignment";
inline constexpr std::string_view previewSide = "previewSide";
inline constexpr std::string_view previewPosition = "previewPosition";
}  // namespace keys

enum class SettingType { boolean, integer, string, stringArray };

// One row of the catalogue. `choices` lists the allowed strings of a string choice (empty for free
// text); how an unlisted string reads is up to that setting's reader. A stored integer outside
// minimumInt...maximumInt reads as absent.
struct SettingDefinition {
    std::string_view key;
    SettingType type;
    bool hasDefault = true;  // false only for the legacy clip-size key
    bool defaultBool = false;
    std::int64_t defaultInt = 0;
    std::string_view defaultString = {};
    std::span<const std::string_view> choices = {};
    std::int64_t minimumInt = std::numeric_limits<std::int64_t>::min();
    std::int64_t maximumInt = std::numeric_limits<std::int64_t>::max();
};

inline constexpr std::array<std::string_view, 14> kSystemSoundNames{
    "Basso", "Blow", "Bottle", "Frog", "Funk",   "Glass",     "Hero",
    "Morse", "Ping", "Pop",    "Purr", "Sosumi", "Submarine", "Tink"};

// All 24 settings.
std::span<const SettingDefinition> settingsCatalogue();
// The catalogue row of key (case-sensitive), or null.
const SettingDefinition* findSetting(std::string_view key);

std::string_view settingTypeName(SettingType type);

}  // namespace kelvaro
