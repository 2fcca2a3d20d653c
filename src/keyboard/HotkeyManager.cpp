#include "keyboard/HotkeyManager.h"

namespace kelvaro {

HotkeyManager::HotkeyManager(Scheduler& scheduler, Hotkeys& hotkeys, Settings& settings)
    : m_scheduler(scheduler), m_hotkeys(hotkeys), m_settings(settings) {
    m_answerHandler = m_hotkeys.answered.connect([this](HotkeyId id, const HotkeyUpdate& update) {
        if (id == kHotkeyId) answered(update);
    });
}

HotkeyManager::~HotkeyManager() {
    // As unregisterHotkey does, without telling listeners that may be gone already.
    if (m_answer == HotkeyAnswer::granted || m_answer == HotkeyAnswer::pending)
        m_hotkeys.unregisterHotkey(kHotkeyId);
}

HotkeyAnswer HotkeyManager::registerHotkey(std::uint32_t keyCode, std::uint32_t carbonMask) {
    unregisterHotkey();
    m_pressHandler = m_hotkeys.pressed.connect([this](HotkeyId id) {
        // Only one shortcut is ever registered, so the id needs no look.
        (void)id;
        pressed();
    });
    const HotkeyAnswer answer = m_hotkeys.registerHotkey(kHotkeyId, keyCode, carbonMask);
    setAnswer(answer, std::nullopt);
    return answer;
}

void HotkeyManager::unregisterHotkey() {
    // A pending registration is withdrawn too, so that its late answer never arrives.
    if (m_answer == HotkeyAnswer::granted || m_answer == HotkeyAnswer::pending)
        m_hotkeys.unregisterHotkey(kHotkeyId);
    m_pressHandler.reset();
    setAnswer(std::nullopt, std::nullopt);
}

void HotkeyManager::answered(const HotkeyUpdate& update) {
    // A word about a registration withdrawn since, or that was never pending, changes nothing;
    // a granted shortcut may learn of a new trigger at any time.
    const bool awaited = m_answer == HotkeyAnswer::pending;
    const bool rebound =
        m_answer == HotkeyAnswer::granted && update.answer == HotkeyAnswer::granted;
    if (awaited || rebound) setAnswer(update.answer, update.trigger);
}

void HotkeyManager::setAnswer(std::optional<HotkeyAnswer> answer,
                              std::optional<std::string> trigger) {
    if (answer == m_answer && trigger == m_trigger) return;
    m_answer = answer;
    m_trigger = std::move(trigger);
    changed.emit();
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
