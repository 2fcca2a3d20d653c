#pragma once

#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/x11/XConnection.h"
#include "desktop/x11/XKeyboard.h"
#include "platform/KeyEvents.h"

namespace kelvaro::x11 {

class X11Workspace;

// Synthesized keystrokes through XTest and the system-wide key-down observer through XInput 2
// raw events, each on a connection of its own.
//
// A key down waits, up to kReadyTimeout, until the window activated through the workspace since
// the last keystroke is the active one and the user has let go of every modifier, so that the
// keystroke reaches that window with exactly the modifiers given; after the wait the held
// modifiers are released for it.
// Command+V, the paste keystroke, becomes Ctrl+V, or Shift+Insert for a terminal (chosen by the
// active window's class), which pastes there; the text is on PRIMARY too for the terminals whose
// Shift+Insert pastes that.
class X11KeyEvents final : public KeyEvents {
public:
    static constexpr std::chrono::milliseconds kReadyTimeout{1000};

    // Null when there is no X display or it lacks XTest.
    static std::unique_ptr<X11KeyEvents> create(X11Workspace& workspace,
                                                const char* display = nullptr);
    ~X11KeyEvents() override;

    bool postKeyEvent(const KeyEvent& event, KeyDirection direction) override;
    [[nodiscard]] Subscription observeKeyDowns(
        std::function<void(const KeyEvent&)> onKeyDown) override;

    // Whether a window of this WM_CLASS is a terminal, which pastes with Shift+Insert.
    static bool isTerminal(std::string_view instance, std::string_view windowClass);

private:
    struct Chord {
        std::vector<xcb_keycode_t> modifiers;
        xcb_keycode_t key = 0;
    };
    struct Pending {
        KeyEvent event;
        KeyDirection direction;
    };

    X11KeyEvents(X11Workspace& workspace, std::unique_ptr<XConnection> x, const char* display);
    std::optional<Chord> chordFor(const KeyEvent& event);
    bool readyFor(const Pending& pending);
    bool anyModifierHeld(std::vector<xcb_keycode_t>* held = nullptr);
    void sendPending();
    void send(const Pending& pending);
    void fake(std::uint8_t type, xcb_keycode_t key);
    bool startObserving();
    void readObserved();

    X11Workspace& m_workspace;
    std::optional<std::string> m_display;
    std::unique_ptr<XConnection> m_x;
    XKeyboard m_keyboard;
    std::deque<Pending> m_pending;
    std::chrono::steady_clock::time_point m_waitingSince;
    QTimer m_retry;
    std::map<KeyCode, Chord> m_down;        // the chord sent for each key that is down
    std::uint64_t m_activationsServed = 0;  // activations a keystroke has gone after

    // The observer.
    std::unique_ptr<XConnection> m_observed;
    std::unique_ptr<XKeyboard> m_observedKeyboard;
    std::unique_ptr<QSocketNotifier> m_observedNotifier;
    std::uint8_t m_inputOpcode = 0;
    std::map<xcb_keycode_t, ModifierFlags> m_heldModifiers;
    Signal<KeyEvent> m_keyDowns;
};

}  // namespace kelvaro::x11
