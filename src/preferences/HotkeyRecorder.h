#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "keyboard/HotkeyManager.h"
#include "panel/PanelStyle.h"
#include "platform/Alerts.h"
#include "platform/KeyEvent.h"
#include "platform/Signal.h"
#include "platform/Sounds.h"
#include "settings/Settings.h"

namespace kelvaro {

namespace recorder_metrics {
inline constexpr double rowSpacing = 8;  // between the recorder button and "Reset"
inline constexpr double minimumWidth = 140;
inline constexpr double horizontalInset = 10;
inline constexpr double verticalInset = 4;
inline constexpr double cornerRadius = 6;
}  // namespace recorder_metrics

// How the recorder button is drawn: a rounded rectangle (recorder_metrics) with this fill and
// outline behind its text.
struct RecorderButtonLook {
    Color fill;
    Color outline;  // clear when there is none
    double outlineWidth = 0;
    Font font;
    friend bool operator==(const RecorderButtonLook&, const RecorderButtonLook&) = default;
};

// The control that records a new global shortcut, and its "Reset" button.
//
// A click on the button starts recording; from then on every key-down typed in the application
// goes to keyDown() and is consumed (the view forwards them while isRecording() is true, ahead of
// every other control). Escape, with any modifiers, stops recording. A key without Ctrl, Shift,
// Alt or Super beeps and recording goes on. A key the backend cannot name at all
// (unknownKeyDown()) is refused with the "Key not supported" alert and recording goes on. Any
// other combination is tried with the system: accepted, it is stored and shown at once; refused,
// the shortcut in force before is registered again and the "Shortcut unavailable" alert tells
// the user. Either way recording stops. Recording also stops when the control leaves the screen
// (stopRecording()).
//
// A desktop that answers later (it may ask the user first) leaves the combination waiting: the
// button says so and takes no clicks until the answer, which then settles it as above. Reset
// waits the same way. note() tells what the desktop made of the shortcut in force.
//
// The shown shortcut is read from the settings each time, so a shortcut stored anywhere shows
// here at once. `changed` fires after the button's text, its look or Reset's state changed.
class HotkeyRecorder {
public:
    static constexpr std::string_view kRecordingText = "Recording… (Esc to cancel)";
    static constexpr std::string_view kWaitingText = "Waiting for the desktop…";
    static constexpr std::string_view kResetTitle = "Reset";  // borderless, caption font

    // hotkeys is the running application's manager; null when there is none, and then the
    // recorder changes nothing.
    HotkeyRecorder(Settings& settings, HotkeyManager* hotkeys, Sounds& sounds, Alerts& alerts);
    HotkeyRecorder(const HotkeyRecorder&) = delete;
    HotkeyRecorder& operator=(const HotkeyRecorder&) = delete;

    bool isRecording() const { return m_isRecording; }
    // Whether a recorded combination (or the reset) waits for the desktop's answer.
    bool isWaitingForDesktop() const { return m_waiting.has_value(); }
    // While recording "Recording… (Esc to cancel)", while waiting "Waiting for the desktop…",
    // else the stored shortcut (Super+Space), drawn as buttonLook() says.
    std::string buttonText() const;
    RecorderButtonLook buttonLook() const;
    // Under the recorder, in the caption font: what the desktop made of the shortcut in force
    // (the keys it bound instead, a refusal, no shortcuts at all); empty when there is nothing to
    // tell.
    std::string note() const;
    static constexpr Font kResetFont{FontStyle::caption};

    // The stored shortcut (the catalogue's defaults when absent).
    std::uint32_t storedKeyCode() const;
    std::uint32_t storedModifiers() const;
    std::string storedLabel() const;

    // A click on the recorder button: starts recording, or stops it while recording.
    void click();
    // The control left the screen (another tab, the window closed).
    void stopRecording();
    // A key-down while recording; true when it was consumed (always, while recording).
    bool keyDown(const KeyEvent& event);
    // A key-down of a key that has no key code and no native name: it cannot be registered.
    void unknownKeyDown();

    // "Reset" is disabled while the default shortcut is in force, and while waiting.
    bool isResetEnabled() const;
    // Registers the default shortcut and stores it when accepted; a refusal keeps the shortcut
    // before, silently.
    void reset();

    Signal<> changed;

private:
    // A combination tried with the system, with what a refusal brings.
    struct Candidate {
        Shortcut shortcut;
        bool alertWhenRefused = false;
    };
    void startRecording();
    void apply(std::uint32_t keyCode, std::uint32_t mask, const std::string& label);
    // Tries the candidate with the system, settling it at once or when the desktop answers.
    void tryCandidate(const Candidate& candidate);
    void settle(const Candidate& candidate, HotkeyAnswer answer);
    void hotkeyChanged();
    std::string labelFor(const KeyEvent& event) const;

    Settings& m_settings;
    HotkeyManager* m_hotkeys;
    Sounds& m_sounds;
    Alerts& m_alerts;
    bool m_isRecording = false;
    std::optional<Candidate> m_waiting;
    Subscription m_defaultsSubscription;
    Subscription m_hotkeySubscription;
};

}  // namespace kelvaro
