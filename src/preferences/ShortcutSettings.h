#pragma once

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
    static constexpr std::string_view kDirectPasteLabel = "Enable ⌘1–⌘0 direct select";
    static constexpr std::string_view kTabCyclingLabel = "Enable Tab / ⇧Tab to cycle filter tabs";
    // In a second section without header, in kSummaryFont and kSummaryColor.
    static constexpr Font kSummaryFont{FontStyle::caption};
    static constexpr Color kSummaryColor = Color::named(ColorRole::secondary);
    static constexpr std::string_view kSummary =
        "Panel navigation: ↑↓ arrows or ⌘1–⌘0 for instant paste. Return pastes the selected item. "
        "Space — Selected item Quick Look. ⌘P — pin/unpin. ⌘Delete — delete. Tab / ⇧Tab — cycle "
        "filter tabs.";

    ShortcutSettings(Settings& settings, ShortcutHost& host, Sounds& sounds, Alerts& alerts);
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
