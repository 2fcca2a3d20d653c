#pragma once

#include "platform/Signal.h"
#include "preferences/SettingsTab.h"

namespace kelvaro {

// The selected tab of the preferences, shared by the window's toolbar and the preferences'
// content, which shows the tab it names. `changed` fires after every change of the selection
// (setting the tab already selected is no change). Main thread only.
class SettingsTabSelection {
public:
    explicit SettingsTabSelection(SettingsTab initial = SettingsTab::general)
        : m_selection(initial) {}
    SettingsTabSelection(const SettingsTabSelection&) = delete;
    SettingsTabSelection& operator=(const SettingsTabSelection&) = delete;

    SettingsTab selection() const { return m_selection; }
    void setSelection(SettingsTab tab) {
        if (tab == m_selection) return;
        m_selection = tab;
        changed.emit(tab);
    }

    Signal<SettingsTab> changed;

private:
    SettingsTab m_selection;
};

}  // namespace kelvaro
