#include "preferences/HotkeyRecorder.h"

#include <unicode/ucasemap.h>

#include <climits>
#include <memory>

namespace kelvaro {

namespace {

constexpr std::uint32_t kEscapeKeyCode = 53;

// Upper case without regard to the user's language ("ß" becomes "SS", "i" becomes "I").
std::string upperCased(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> map(ucasemap_open("", 0, &status),
                                                             &ucasemap_close);
    if (U_FAILURE(status) || text.size() > INT_MAX / 3) return text;
    // Upper-casing can make a text longer; three times the bytes is ample.
    std::string result(text.size() * 3 + 4, '\0');
    const int32_t length =
        ucasemap_utf8ToUpper(map.get(), result.data(), static_cast<int32_t>(result.size()),
                             text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return text;
    result.resize(static_cast<std::size_t>(length));
    return result;
}

}  // namespace

HotkeyRecorder::HotkeyRecorder(Settings& settings, ShortcutHost& host, Sounds& sounds,
                               Alerts& alerts)
    : m_settings(settings), m_host(host), m_sounds(sounds), m_alerts(alerts) {
    m_defaultsSubscription = m_settings.defaults().changed.connect([this](const std::string& key) {
        if (key == keys::hotkeyKeyCode || key == keys::hotkeyModifiers || key == keys::hotkeyLabel)
            changed.emit();
    });
}

std::uint32_t HotkeyRecorder::storedKeyCode() const {
    // The catalogue keeps stored key codes within 0...4294967295.
    return static_cast<std::uint32_t>(m_settings.hotkeyKeyCode());
}
std::uint32_t HotkeyRecorder::storedModifiers() const {
    return static_cast<std::uint32_t>(m_settings.hotkeyModifiers());
}
std::string HotkeyRecorder::storedLabel() const {
    return m_settings.hotkeyLabel();
}

std::string HotkeyRecorder::buttonText() const {
    if (m_isRecording) return std::string(kRecordingText);
    return m_host.hotkeyDisplayString(storedModifiers(), storedLabel());
}

RecorderButtonLook HotkeyRecorder::buttonLook() const {
    constexpr Font kFont{FontStyle::system, 13, FontWeight::regular, true};
    if (m_isRecording) return {accentGreen.withOpacity(0.25), accentGreen, 1.5, kFont};
    return {Color::named(ColorRole::secondary, 0.2), clearColor, 0, kFont};
}

void HotkeyRecorder::click() {
    if (m_isRecording)
        stopRecording();
    else
        startRecording();
}

void HotkeyRecorder::startRecording() {
    m_isRecording = true;
    changed.emit();
}

void HotkeyRecorder::stopRecording() {
    if (!m_isRecording) return;
    m_isRecording = false;
    changed.emit();
}

std::string HotkeyRecorder::labelFor(const KeyEvent& event) const {
    std::string name = m_host.keyName(event.keyCode);
    if (!name.empty()) return name;
    if (!event.characters.empty()) return upperCased(event.characters);
    return "Key " + std::to_string(event.keyCode);
}

bool HotkeyRecorder::keyDown(const KeyEvent& event) {
    if (!m_isRecording) return false;
    if (event.keyCode == kEscapeKeyCode) {
        stopRecording();
        return true;
    }
    const std::uint32_t mask = m_host.carbonModifiers(event.modifiers);
    if (mask == 0) {
        // A global shortcut needs a modifier; the user tries again.
        m_sounds.beep();
        return true;
    }
    apply(event.keyCode, mask, labelFor(event));
    return true;
}

void HotkeyRecorder::apply(std::uint32_t keyCode, std::uint32_t mask, const std::string& label) {
    if (!m_host.canRegisterHotkeys()) {
        stopRecording();
        return;
    }
    if (m_host.registerHotkey(keyCode, mask)) {
        m_host.saveHotkey(keyCode, mask, label);
        stopRecording();
        return;
    }
    // Registering released the shortcut in force; it comes back, whatever the system says.
    (void)m_host.registerHotkey(storedKeyCode(), storedModifiers());
    AlertRequest alert;
    alert.message = "Shortcut unavailable";
    alert.informativeText =
        "That key combination is already in use by macOS or another app. Please try a different "
        "one.";
    alert.style = AlertStyle::warning;
    alert.buttons = {"OK"};
    (void)m_alerts.runModal(alert);
    stopRecording();
}

bool HotkeyRecorder::isResetEnabled() const {
    return !(storedKeyCode() == kDefaultKeyCode && storedModifiers() == kDefaultModifiers);
}

void HotkeyRecorder::reset() {
    if (!isResetEnabled() || !m_host.canRegisterHotkeys()) return;
    if (m_host.registerHotkey(kDefaultKeyCode, kDefaultModifiers)) {
        m_host.saveHotkey(kDefaultKeyCode, kDefaultModifiers, std::string(kDefaultLabel));
        return;
    }
    (void)m_host.registerHotkey(storedKeyCode(), storedModifiers());
}

}  // namespace kelvaro
