#include "keyboard/HotkeyManager.h"

namespace kelvaro {

HotkeyManager::HotkeyManager(Scheduler& scheduler, Hotkeys& hotkeys, Settings& settings)
    : m_scheduler(scheduler), m_hotkeys(hotkeys), m_settings(settings) {}

HotkeyManager::~HotkeyManager() {
    unregisterHotkey();
}

bool HotkeyManager::registerHotkey(std::uint32_t keyCode, std::uint32_t carbonMask) {
    unregisterHotkey();
    m_pressHandler = m_hotkeys.pressed.connect([this](HotkeyId id) {
        // Only one shortcut is ever registered, so the id needs no look.
        (void)id;
        pressed();
    });
    m_registered = m_hotkeys.registerHotkey(kHotkeyId, keyCode, carbonMask);
    return m_registered;
}

void HotkeyManager::unregisterHotkey() {
    if (m_registered) {
        m_hotkeys.unregisterHotkey(kHotkeyId);
        m_registered = false;
    }
    m_pressHandler.reset();
}

void HotkeyManager::pressed() {
    m_scheduler.post([this, alive = m_lifetime.watch()] {
        if (alive.expired()) return;
        if (m_onHotkey) m_onHotkey();
    });
}

Shortcut HotkeyManager::loadHotkey() const {
    return Shortcut{static_cast<std::uint32_t>(m_settings.hotkeyKeyCode()),
                    static_cast<std::uint32_t>(m_settings.hotkeyModifiers()),
                    m_settings.hotkeyLabelForShortcut()};
}

void HotkeyManager::saveHotkey(std::uint32_t keyCode, std::uint32_t carbonMask,
                               const std::string& label) {
    m_settings.setHotkey(keyCode, carbonMask, label);
}

}  // namespace kelvaro
