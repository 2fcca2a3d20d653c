#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Application.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/Windows.h"
#include "shell/SettingsTab.h"

namespace kelvaro {

// One button of the preferences window's row of tabs.
struct ToolbarItem {
    SettingsTab tab;
    std::string_view identifier;  // the tab's identifier
    std::string_view label;   // also the palette label, the tool tip and the image's description
    std::string_view symbol;  // a symbol name for the item's image
};

// The preferences window: built once on first opening, then only hidden and shown again, on the
// tab it showed last. Its content is the preferences view of the window's tab selection.
class PreferencesWindowController {
public:
    static constexpr std::string_view kTitle = "Kelvaro Settings";
    static constexpr Size kContentSize{520, 420};
    static constexpr std::string_view kToolbarIdentifier = "KelvaroSettingsToolbar";

    // The six items in order. The toolbar shows icons with labels, cannot be customized and saves
    // no configuration; its items are not bordered.
    static std::span<const ToolbarItem> toolbarItems();
    // The item of identifier, or null for one that names no tab.
    static const ToolbarItem* toolbarItem(std::string_view identifier);

    PreferencesWindowController(Scheduler& scheduler, Windows& windows, Screens& screens,
                                Application& application);

    // Hides the window when it is visible; otherwise builds it if needed, places it, activates
    // the application and shows it with the keyboard, and on the next turn takes the keyboard
    // focus away from its fields.
    void openPreferences();
    // A click on a toolbar item: selects that tab and highlights the item. An identifier that
    // names no tab does nothing.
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
    Window* m_window = nullptr;
    std::unique_ptr<SettingsTabSelection> m_tabSelection;
    std::string m_selectedToolbarItem;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
