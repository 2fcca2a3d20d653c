#include "preferences/HotkeyRecorder.h"

#include <unicode/ucasemap.h>

#include <climits>
#include <memory>

#include "keyboard/KeyDisplay.h"

namespace kelvaro {

namespace {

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

HotkeyRecorder::HotkeyRecorder(Settings& settings, HotkeyManager* hotkeys, Sounds& sounds,
                               Alerts& alerts)
    : m_settings(settings), m_hotkeys(hotkeys), m_sounds(sounds), m_alerts(alerts) {
    m_defaultsSubscription = m_settings.defaults().changed.connect([this](const std::string& key) {
        if (key == keys::hotkeyKeyCode || key == keys::hotkeyModifiers || key == keys::hotkeyLabel)
            changed.emit();
    });
    if (m_hotkeys) m_hotkeySubscription = m_hotkeys->changed.connect([this] { hotkeyChanged(); });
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
    if (m_waiting) return std::string(kWaitingText);
    return shortcutText(storedModifiers(), storedKeyCode(), m_settings.hotkeyLabelForShortcut());
}

RecorderButtonLook HotkeyRecorder::buttonLook() const {
    constexpr Font kFont{FontStyle::system, 13, FontWeight::regular, true};
    if (m_isRecording) return {accentGreen.withOpacity(0.25), accentGreen, 1.5, kFont};
    return {Color::named(ColorRole::secondary, 0.2), clearColor, 0, kFont};
}

std::string HotkeyRecorder::note() const {
    if (!m_hotkeys || !m_hotkeys->answer()) return {};
    const std::string toggle =
        "bind a key of the desktop's shortcut settings to \"kelvaro toggle\"";
    switch (*m_hotkeys->answer()) {
        case HotkeyAnswer::pending:
            return "The desktop is asked for this shortcut and may ask you first.";
        case HotkeyAnswer::granted: {
            const auto& trigger = m_hotkeys->trigger();
            if (!trigger) return {};
            if (trigger->empty())
                return "The desktop has bound no key to it yet: choose one in its shortcut "
                       "settings.";
            return "The desktop opens Kelvaro with " + *trigger +
                   "; change it in the desktop's shortcut settings.";
        }
        case HotkeyAnswer::refused:
            return "No shortcut is active: the desktop or another application holds it. Record "
                   "another, or " +
                   toggle + ".";
        case HotkeyAnswer::unavailable:
            return "This desktop gives applications no global shortcut: " + toggle + ".";
    }
    return {};
}

void HotkeyRecorder::click() {
    // The answer of the desktop settles the combination waiting for it first.
    if (m_waiting) return;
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
    std::string name = keyName(event.keyCode);
    if (!name.empty()) return name;
    if (!event.nativeName.empty()) return event.nativeName;
    if (!event.characters.empty()) return upperCased(event.characters);
    return "Key " + std::to_string(event.keyCode);
}

bool HotkeyRecorder::keyDown(const KeyEvent& event) {
    if (!m_isRecording) return false;
    if (event.keyCode == keycode::escape) {
        stopRecording();
        return true;
    }
    const std::uint32_t mask = carbonModifiers(event.modifiers);
    if (mask == 0) {
        // A global shortcut needs a modifier; the user tries again.
        m_sounds.beep();
        return true;
    }
    apply(event.keyCode, mask, labelFor(event));
    return true;
}

void HotkeyRecorder::unknownKeyDown() {
    if (!m_isRecording) return;
    AlertRequest alert;
    alert.message = "Key not supported";
    alert.informativeText =
        "That key has no name on this keyboard, so it cannot be used in a shortcut. Please try a "
        "different one.";
    alert.style = AlertStyle::warning;
    alert.buttons = {"OK"};
    (void)m_alerts.runModal(alert);
}

void HotkeyRecorder::apply(std::uint32_t keyCode, std::uint32_t mask, const std::string& label) {
    if (m_hotkeys) tryCandidate({Shortcut{keyCode, mask, label}, true});
    stopRecording();
}

void HotkeyRecorder::tryCandidate(const Candidate& candidate) {
    const HotkeyAnswer answer =
        m_hotkeys->registerHotkey(candidate.shortcut.keyCode, candidate.shortcut.modifiers);
    if (answer == HotkeyAnswer::pending) {
        m_waiting = candidate;
        changed.emit();
        return;
    }
    settle(candidate, answer);
}

void HotkeyRecorder::settle(const Candidate& candidate, HotkeyAnswer answer) {
    const Shortcut& shortcut = candidate.shortcut;
    // A desktop without any shortcut service still keeps the user's choice: it is the one shown,
    // and the one taken wherever a shortcut can be had.
    if (answer == HotkeyAnswer::granted || answer == HotkeyAnswer::unavailable) {
        m_hotkeys->saveHotkey(shortcut.keyCode, shortcut.modifiers, shortcut.label);
        return;
    }
    // Registering released the shortcut in force; it comes back, whatever the system says.
    (void)m_hotkeys->registerHotkey(storedKeyCode(), storedModifiers());
    if (!candidate.alertWhenRefused) return;
    AlertRequest alert;
    alert.message = "Shortcut unavailable";
    alert.informativeText =
        "That key combination is already in use by the desktop or another application. Please "
        "try a different one.";
    alert.style = AlertStyle::warning;
    alert.buttons = {"OK"};
    (void)m_alerts.runModal(alert);
}

void HotkeyRecorder::hotkeyChanged() {
    if (m_waiting) {
        const std::optional<HotkeyAnswer> answer = m_hotkeys->answer();
        if (answer == HotkeyAnswer::pending) return;
        const Candidate candidate = *m_waiting;
        m_waiting.reset();
        // Withdrawn (nothing registered any more): nothing to settle.
        if (answer) settle(candidate, *answer);
    }
    changed.emit();
}

bool HotkeyRecorder::isResetEnabled() const {
    if (m_waiting) return false;
    return !(storedKeyCode() == default_shortcut::keyCode &&
             storedModifiers() == default_shortcut::modifiers);
}

void HotkeyRecorder::reset() {
    if (!isResetEnabled() || !m_hotkeys) return;
    tryCandidate({defaultShortcut(), false});
}

}  // namespace kelvaro
