#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "capture/ClipboardMonitor.h"
#include "platform/Menu.h"
#include "platform/StatusItem.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {

// The status item's image, title, clicks and menu.
class StatusItemController {
public:
    // What the item's clicks and menu items run.
    struct Actions {
        std::function<void()> togglePanel;
        std::function<void()> togglePrivateMode;
        std::function<void()> openPreferences;
        std::function<void()> checkForUpdates;  // empty: the menu offers no update check
        std::function<void()> openMoreApps;
        std::function<void()> quit;
    };

    static constexpr const char* kAccessibilityDescription = "Kelvaro";
    static constexpr const char* kSymbol = "doc.on.clipboard";
    static constexpr const char* kPrivateSymbol = "lock.doc";

    StatusItemController(StatusItem& item, Settings& settings, const ClipStore& store,
                         const ClipboardMonitor& monitor);
    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    // Shows the item with the clipboard symbol and starts taking its clicks.
    void setupStatusItem(Actions actions);
    bool isSetUp() const { return m_setUp; }
    // " " and the clip count when the count is to be shown, else nothing; the tooltip follows.
    void updateStatusTitle();
    // The lock symbol while private mode is on, the clipboard symbol otherwise.
    void updateStatusIcon();
    // A right click shows the menu; any other click toggles the panel.
    void statusButtonClicked(MouseButton button);
    // Builds the menu afresh, so that its private-mode title matches the current state, and
    // pops it up.
    void showStatusMenu();

    // The menu as it would show now.
    Menu statusMenu() const;
    static std::string statusTitle(bool showCount, std::size_t clipCount);
    // "Kelvaro", and the clip count in words when the count is to be shown ("Kelvaro — 1 clip").
    static std::string statusToolTip(bool showCount, std::size_t clipCount);

private:
    StatusItem& m_item;
    Settings& m_settings;
    const ClipStore& m_store;
    const ClipboardMonitor& m_monitor;
    Actions m_actions;
    Subscription m_clicks;
    bool m_setUp = false;
};

}  // namespace kelvaro
