#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/UserDefaults.h"
#include "settings/SettingsCatalogue.h"

namespace kelvaro {

enum class ChevronActivation { hover, click };
enum class Theme { automatic, light, dark };
enum class PanelAlignment { left, middle, right };
enum class PreviewSide { left, right };
enum class PreviewPosition { top, middle, follow };

// The one way the application reads and writes its settings. Every reader applies the
// catalogue's default itself (nothing is registered with the store): an absent key, or one
// holding a value of another type, reads as its default.
class Settings {
public:
    explicit Settings(UserDefaults& defaults) : m_defaults(defaults) {}

    UserDefaults& defaults() const { return m_defaults; }

    // Capture and privacy.
    bool privateModeEnabled() const { return readBool(keys::privateModeEnabled); }
    void setPrivateModeEnabled(bool on) { m_defaults.set(keys::privateModeEnabled, on); }
    std::vector<std::string> ignoredBundleIDs() const;
    void setIgnoredBundleIDs(std::vector<std::string> ids) {
        m_defaults.set(keys::ignoredBundleIDs, std::move(ids));
    }

    // History limits. A stored count or total of 0 or less reads as the default.
    std::int64_t maxClips() const { return readInt(keys::maxClips); }
    void setMaxClips(std::int64_t value) { m_defaults.set(keys::maxClips, value); }
    std::int64_t maxTotalSizeMB() const { return readInt(keys::maxTotalSizeMB); }
    void setMaxTotalSizeMB(std::int64_t value) { m_defaults.set(keys::maxTotalSizeMB, value); }
    // The clip-size limit, migrating the older megabyte key: when no usable kilobyte value is
    // stored but a megabyte value of 1 or more is, the limit becomes that × 1024, is stored under
    // the kilobyte key, and the megabyte key is removed. Run once when the history store opens.
    std::int64_t readMaxClipSizeKBMigrating();
    void setMaxClipSizeKB(std::int64_t value) { m_defaults.set(keys::maxClipSizeKB, value); }
    bool skipMaxClipsWarning() const { return readBool(keys::skipMaxClipsWarning); }
    void setSkipMaxClipsWarning(bool on) { m_defaults.set(keys::skipMaxClipsWarning, on); }

    // Global shortcut. Key code and mask outside 0...4294967295 read as absent.
    std::int64_t hotkeyKeyCode() const { return readInt(keys::hotkeyKeyCode); }
    std::int64_t hotkeyModifiers() const { return readInt(keys::hotkeyModifiers); }
    // The stored label as it stands ("Space" when absent; an empty stored label stays empty), as
    // the preferences show it.
    std::string hotkeyLabel() const { return readString(keys::hotkeyLabel); }
    // The label the shortcut is loaded with at start, where an empty stored label is "Space" too.
    std::string hotkeyLabelForShortcut() const;
    void setHotkey(std::int64_t keyCode, std::int64_t modifiers, std::string label);

    // Panel behaviour.
    bool enableDirectPaste() const { return readBool(keys::enableDirectPaste); }
    bool enableTabCycling() const { return readBool(keys::enableTabCycling); }
    ChevronActivation chevronActivation() const;
    bool showCountInMenuBar() const { return readBool(keys::showCountInMenuBar); }

    // Sounds.
    bool playSoundOnCopy() const { return readBool(keys::playSoundOnCopy); }
    std::string copySoundName() const { return readString(keys::copySoundName); }
    bool playSoundOnSelect() const { return readBool(keys::playSoundOnSelect); }
    std::string selectSoundName() const { return readString(keys::selectSoundName); }
    bool playSoundOnPaste() const { return readBool(keys::playSoundOnPaste); }
    std::string pasteSoundName() const { return readString(keys::pasteSoundName); }

    // Appearance and placement. String choices compare exactly; unlisted values map as noted.
    Theme theme() const;                      // anything but "light"/"dark": automatic
    PanelAlignment panelAlignment() const;    // anything but "left"/"right": middle
    PreviewSide previewSide() const;          // anything but "right": left
    PreviewPosition previewPosition() const;  // anything but "top"/"follow": middle

    // Generic readers by key, applying that key's catalogue default and the same rules as the
    // named readers above; for keys bound to controls. A key outside the catalogue reads as
    // false, 0 or "" when absent.
    bool readBool(std::string_view key) const;
    std::int64_t readInt(std::string_view key) const;
    std::string readString(std::string_view key) const;

    // Generic writers by key, for controls that write their key at once.
    void writeBool(std::string_view key, bool value) { m_defaults.set(key, value); }
    void writeInt(std::string_view key, std::int64_t value) { m_defaults.set(key, value); }
    void writeString(std::string_view key, std::string value) {
        m_defaults.set(key, std::move(value));
    }

private:
    // The stored integer when it lies in the catalogue's range for the key.
    std::optional<std::int64_t> usableInt(std::string_view key) const;

    UserDefaults& m_defaults;
};

}  // namespace kelvaro
