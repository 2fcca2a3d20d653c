#pragma once

#include <string_view>

#include "capture/ClipboardMonitor.h"
#include "platform/Platform.h"
#include "platform/Signal.h"
#include "preferences/AboutContent.h"
#include "preferences/DataSettings.h"
#include "preferences/GeneralSettings.h"
#include "preferences/HelpContent.h"
#include "preferences/PrivacySettings.h"
#include "preferences/SettingsTabSelection.h"
#include "preferences/ShortcutSettings.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {

namespace preferences_metrics {
inline constexpr double width = 520;
inline constexpr double height = 420;
}  // namespace preferences_metrics

// The content of the preferences window: the tab named by the shared SettingsTabSelection, and
// the model of each tab. Every tab but About is a grouped form filling the content.
//
// The widget layer:
// - shows the tab of selectedTab() and redraws on `tabChanged`; each tab's widget binds to its
//   tab model (general(), shortcuts(), ...) and redraws on that model's `changed`;
// - calls viewAppeared() when the window comes on screen and viewDisappeared() when it closes;
// - while shortcuts().recorder().isRecording(), hands every key-down of the application to the
//   recorder first and lets none through.
// A tab coming on screen starts from the current state: General's drafts take the store's limits
// and lose focus, Privacy re-reads the ignore list. Leaving Shortcuts (or closing) stops
// recording; leaving Privacy (or closing) closes its application chooser. Main thread only.
class PreferencesModel {
public:
    // A line for standard output (login-item errors).
    using OutputLine = GeneralSettings::OutputLine;

    PreferencesModel(const Platform& platform, Settings& settings, ClipStore& store,
                     ClipboardMonitor& monitor, SettingsTabSelection& selection,
                     HotkeyManager* hotkeys, const ApplicationBundleInfo& bundleInfo,
                     OutputLine output = {});
    PreferencesModel(const PreferencesModel&) = delete;
    PreferencesModel& operator=(const PreferencesModel&) = delete;

    SettingsTab selectedTab() const { return m_selection.selection(); }
    SettingsTabSelection& selection() { return m_selection; }

    GeneralSettings& general() { return m_general; }
    ShortcutSettings& shortcuts() { return m_shortcuts; }
    PrivacySettings& privacy() { return m_privacy; }
    DataSettings& data() { return m_data; }
    HelpContent& help() { return m_help; }
    const AboutContent& about() const { return m_about; }

    void viewAppeared();
    void viewDisappeared();

    // Fires after the selected tab changed, with the new tab.
    Signal<SettingsTab> tabChanged;

private:
    void tabShown(SettingsTab tab);

    SettingsTabSelection& m_selection;
    GeneralSettings m_general;
    ShortcutSettings m_shortcuts;
    PrivacySettings m_privacy;
    DataSettings m_data;
    HelpContent m_help;
    AboutContent m_about;
    SettingsTab m_shownTab;
    Subscription m_selectionSubscription;
    Subscription m_monitorSubscription;
};

}  // namespace kelvaro
