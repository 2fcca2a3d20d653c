#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Application.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/Windows.h"
#include "preferences/SettingsTabSelection.h"

namespace kelvaro {

// The preferences window: built once on first opening, then only hidden and shown again, on the
// tab it showed last. Its row of tabs lists kAllSettingsTabs in order, each item named by the
// tab's raw value, label and symbol, with icons and labels, not customizable, saving no
// configuration; selectedToolbarItem() is the highlighted one.
class PreferencesWindowController {
public:
    static constexpr std::string_view kTitle = "Kelvaro Settings";
    static constexpr Size kContentSize{520, 420};
    static constexpr std::string_view kToolbarIdentifier = "KelvaroSettingsToolbar";

    // Builds the window's content (the preferences' models) on the tab selection, once, before
    // the window itself is created.
    using ContentBuilder = std::function<void(SettingsTabSelection&)>;

    PreferencesWindowController(Scheduler& scheduler, Windows& windows, Screens& screens,
                                Application& application, ContentBuilder buildContent = {});

    // Hides the window when it is visible; otherwise builds it if needed, places it, activates
    // the application and shows it with the keyboard, and on the next turn takes the keyboard
    // focus away from its fields.
    void openPreferences();
    // A click on a toolbar item: selects that tab and highlights the item. An identifier that is
    // no tab's raw value does nothing.
    void selectSettingsTab(std::string_view identifier);
    // Beside the visible history panel (left of it, else right of it, else centred), else centred
    // on the screen.
    void placePreferencesWindow(Window& window);

    Window* window() const { return m_window; }
    // Null until the window is built.
    SettingsTabSelection* tabSelection() const { return m_tabSelection.get(); }
    // The toolbar's highlighted item; empty until the window is built.
    const std::string& selectedToolbarItem() const { return m_selectedToolbarItem; }

    Signal<> toolbarSelectionChanged;

private:
    void build();

    Scheduler& m_scheduler;
    Windows& m_windows;
    Screens& m_screens;
    Application& m_application;
    ContentBuilder m_buildContent;
    Window* m_window = nullptr;
    std::unique_ptr<SettingsTabSelection> m_tabSelection;
    std::string m_selectedToolbarItem;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
