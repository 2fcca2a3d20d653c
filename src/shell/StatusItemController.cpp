#include "shell/StatusItemController.h"

namespace kelvaro {

StatusItemController::StatusItemController(StatusItem& item, Settings& settings,
                                           const ClipStore& store, const ClipboardMonitor& monitor)
    : m_item(item), m_settings(settings), m_store(store), m_monitor(monitor) {}

void StatusItemController::setupStatusItem(Actions actions) {
    m_actions = std::move(actions);
    m_item.show();
    m_item.setImage(kSymbol, kAccessibilityDescription);
    m_clicks = m_item.clicked.connect([this](MouseButton button) { statusButtonClicked(button); });
    m_setUp = true;
}

std::string StatusItemController::statusTitle(bool showCount, std::size_t clipCount) {
    return showCount ? " " + std::to_string(clipCount) : std::string();
}

std::string StatusItemController::statusToolTip(bool showCount, std::size_t clipCount) {
    std::string toolTip = kAccessibilityDescription;
    if (showCount) {
        toolTip += " — " + std::to_string(clipCount) + (clipCount == 1 ? " clip" : " clips");
    }
    return toolTip;
}

void StatusItemController::updateStatusTitle() {
    const bool showCount = m_settings.showCountInMenuBar();
    const std::size_t count = m_store.clips().size();
    m_item.setTitle(statusTitle(showCount, count));
    m_item.setToolTip(statusToolTip(showCount, count));
}

void StatusItemController::updateStatusIcon() {
    m_item.setImage(m_monitor.isPrivateModeEnabled() ? kPrivateSymbol : kSymbol,
                    kAccessibilityDescription);
}

void StatusItemController::statusButtonClicked(MouseButton button) {
    if (button == MouseButton::right) {
        showStatusMenu();
    } else if (m_actions.togglePanel) {
        m_actions.togglePanel();
    }
}

void StatusItemController::showStatusMenu() {
    m_item.popUpMenu(statusMenu());
}

Menu StatusItemController::statusMenu() const {
    const auto item = [](std::string title, const std::function<void()>& action,
                         std::string keyEquivalent = {}) {
        MenuItem entry;
        entry.title = std::move(title);
        entry.action = action;
        entry.keyEquivalent = std::move(keyEquivalent);
        return entry;
    };
    // The check mark is part of the title, and the off title is indented by three spaces to
    // line up with it.
    Menu menu{
        item(m_monitor.isPrivateModeEnabled() ? "✓ Private Mode" : "   Private Mode",
             m_actions.togglePrivateMode),
        MenuItem::separator(),
        item("Preferences...", m_actions.openPreferences, ","),
    };
    if (m_actions.checkForUpdates)
        menu.push_back(item("Check for Updates...", m_actions.checkForUpdates));
    menu.push_back(item("More from Vantrel", m_actions.openMoreApps));
    menu.push_back(MenuItem::separator());
    menu.push_back(item("Quit Kelvaro", m_actions.quit, "q"));
    return menu;
}

}  // namespace kelvaro
