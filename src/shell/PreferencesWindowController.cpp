#include "shell/PreferencesWindowController.h"

#include "shell/WindowPlacement.h"

namespace kelvaro {

PreferencesWindowController::PreferencesWindowController(Scheduler& scheduler, Windows& windows,
                                                         Screens& screens, Application& application,
                                                         ContentBuilder buildContent)
    : m_scheduler(scheduler),
      m_windows(windows),
      m_screens(screens),
      m_application(application),
      m_buildContent(std::move(buildContent)) {}

void PreferencesWindowController::openPreferences() {
    // The menu item and the panel's gear button both toggle the window.
    if (m_window && m_window->isVisible()) {
        m_window->hide();
        return;
    }
    if (!m_window) build();
    placePreferencesWindow(*m_window);
    m_application.activateIgnoringOtherApps();
    m_window->makeKeyAndOrderFront();
    // No field has the keyboard when the window opens.
    m_scheduler.post([this, alive = m_lifetime.watch()] {
        if (!alive.expired() && m_window) m_window->clearFocus();
    });
}

void PreferencesWindowController::build() {
    m_tabSelection = std::make_unique<SettingsTabSelection>(SettingsTab::general);
    if (m_buildContent) m_buildContent(*m_tabSelection);
    m_window =
        &m_windows.createWindow({WindowRole::preferences, kContentSize, std::string(kTitle)});
    m_selectedToolbarItem = std::string(settingsTabRawValue(SettingsTab::general));
}

void PreferencesWindowController::selectSettingsTab(std::string_view identifier) {
    const std::optional<SettingsTab> tab = settingsTabFromRawValue(identifier);
    if (!tab) return;
    if (m_tabSelection) m_tabSelection->setSelection(*tab);
    if (m_window) {
        m_selectedToolbarItem = std::string(identifier);
        toolbarSelectionChanged.emit();
    }
}

void PreferencesWindowController::placePreferencesWindow(Window& window) {
    const Size size = window.frame().size();
    Window* panel = m_windows.window(WindowRole::panel);
    Point origin;
    if (panel && panel->isVisible()) {
        const Rect panelFrame = panel->frame();
        const Rect visible =
            placement::visibleFrameAt(m_screens, Point{panelFrame.midX(), panelFrame.midY()});
        origin = placement::preferencesOriginBesidePanel(panelFrame, visible, size);
    } else {
        origin = placement::centredOrigin(placement::visibleFrameAt(m_screens, std::nullopt), size);
    }
    window.setFrame({origin.x, origin.y, size.width, size.height});
}

}  // namespace kelvaro
