#include "preferences/PreferencesModel.h"

#include <iostream>

namespace kelvaro {

namespace {
void printLine(std::string_view line) {
    std::cout << line << std::endl;
}
}  // namespace

PreferencesModel::PreferencesModel(const Platform& platform, Settings& settings, ClipStore& store,
                                   ClipboardMonitor& monitor, SettingsTabSelection& selection,
                                   HotkeyManager* hotkeys, const ApplicationBundleInfo& bundleInfo,
                                   OutputLine output)
    : m_selection(selection),
      m_general(store, settings, platform.windows, platform.alerts, platform.loginItem,
                platform.sounds, output ? std::move(output) : OutputLine(printLine)),
      m_shortcuts(settings, hotkeys, platform.sounds, platform.alerts),
      m_privacy(monitor, platform.workspace, platform.files, platform.fileDialogs, platform.alerts),
      m_data(store, platform.files, platform.fileDialogs, platform.alerts),
      m_help(settings),
      m_about(AboutContent::from(bundleInfo)),
      m_shownTab(selection.selection()) {
    m_selectionSubscription = m_selection.changed.connect([this](SettingsTab tab) {
        if (m_shownTab == SettingsTab::shortcuts) m_shortcuts.recorder().stopRecording();
        if (m_shownTab == SettingsTab::privacy) m_privacy.cancelChooser();
        m_shownTab = tab;
        tabShown(tab);
        tabChanged.emit(tab);
    });
    // The list follows the monitor, whoever changed it.
    m_monitorSubscription = monitor.changed.connect([this](MonitorProperty property) {
        if (property == MonitorProperty::userIgnoredBundleIDs) m_privacy.refresh();
    });
}

void PreferencesModel::viewAppeared() {
    tabShown(m_shownTab);
}

void PreferencesModel::viewDisappeared() {
    m_shortcuts.recorder().stopRecording();
    m_privacy.cancelChooser();
}

void PreferencesModel::tabShown(SettingsTab tab) {
    if (tab == SettingsTab::general) m_general.tabShown();
    if (tab == SettingsTab::privacy) m_privacy.refresh();
}

}  // namespace kelvaro
