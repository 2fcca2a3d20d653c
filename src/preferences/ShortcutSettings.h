#pragma once

#include <string>
#include <string_view>

#include "platform/Signal.h"
#include "preferences/HotkeyRecorder.h"
#include "settings/Settings.h"

namespace kelvaro {

// The Shortcuts tab: the recorder of the global shortcut, the two switches of the panel's
// keyboard features, and a summary of the panel's keys. The switches write their key at once and
// read it live. `changed` fires after a switch or anything of the recorder changed.
class ShortcutSettings {
public:
    static constexpr std::string_view kSection = "Global Shortcut";
    static constexpr std::string_view kRecorderLabel = "Open Kelvaro:";
    // "Enable Ctrl+1–Ctrl+0 direct select"; the keys as this platform writes them.
    static std::string directPasteLabel();
    // "Enable Tab / Shift+Tab to cycle filter tabs"
    static std::string tabCyclingLabel();
    // In a second section without header, in kSummaryFont and kSummaryColor: the panel's keys.
    static constexpr Font kSummaryFont{FontStyle::caption};
    static constexpr Color kSummaryColor = Color::named(ColorRole::secondary);
    static std::string summary();

    // hotkeys: the running application's manager, null when there is none.
    ShortcutSettings(Settings& settings, HotkeyManager* hotkeys, Sounds& sounds, Alerts& alerts);
    ShortcutSettings(const ShortcutSettings&) = delete;
    ShortcutSettings& operator=(const ShortcutSettings&) = delete;

    HotkeyRecorder& recorder() { return m_recorder; }
    const HotkeyRecorder& recorder() const { return m_recorder; }

    bool directPaste() const { return m_settings.enableDirectPaste(); }
    void setDirectPaste(bool on) { m_settings.writeBool(keys::enableDirectPaste, on); }
    bool tabCycling() const { return m_settings.enableTabCycling(); }
    void setTabCycling(bool on) { m_settings.writeBool(keys::enableTabCycling, on); }

    Signal<> changed;

private:
    Settings& m_settings;
    HotkeyRecorder m_recorder;
    Subscription m_recorderSubscription;
    Subscription m_defaultsSubscription;
};

}  // namespace kelvaro
