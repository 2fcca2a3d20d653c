#pragma once

#include <QTimer>

#include <chrono>
#include <deque>
#include <map>
#include <memory>

#include "desktop/wayland/WaylandKeyboard.h"
#include "platform/KeyEvents.h"

struct wl_seat;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

namespace kelvaro::wayland {

class WaylandConnection;
class WaylandWorkspace;

// Synthesized keystrokes through a virtual keyboard of the compositor (zwp_virtual_keyboard_v1)
// that carries the session's full keymap. The keys go to whichever surface has the seat's
// keyboard, Wayland or XWayland.
//
// A key down waits, up to kReadyTimeout, until the toplevel activated through the workspace since
// the last keystroke is the activated one, so that the keystroke reaches it. Command+V, the paste
// keystroke, becomes Ctrl+V, or Shift+Insert for a terminal (chosen by the activated toplevel's
// app id). No Wayland client may watch the keys typed into others: there is no key-down observer.
class WaylandKeyEvents final : public KeyEvents {
public:
    static constexpr std::chrono::milliseconds kReadyTimeout{1000};

    // Null when the compositor offers no virtual keyboard or refuses one.
    static std::unique_ptr<WaylandKeyEvents> create(WaylandConnection& wayland, wl_seat* seat,
                                                    WaylandWorkspace& workspace);
    ~WaylandKeyEvents() override;

    bool postKeyEvent(const KeyEvent& event, KeyDirection direction) override;
    [[nodiscard]] Subscription observeKeyDowns(
        std::function<void(const KeyEvent&)> onKeyDown) override;

private:
    struct Pending {
        KeyEvent event;
        KeyDirection direction;
    };
    WaylandKeyEvents(WaylandConnection& wayland, WaylandWorkspace& workspace,
                     std::unique_ptr<WaylandKeyboard> keyboard, zwp_virtual_keyboard_v1* device);
    std::optional<WaylandKeyboard::Chord> chordFor(const KeyEvent& event) const;
    bool ready() const;
    void sendPending();
    void send(const Pending& pending);
    void key(std::uint32_t code, bool pressed);

    WaylandConnection& m_wayland;
    WaylandWorkspace& m_workspace;
    std::unique_ptr<WaylandKeyboard> m_keyboard;
    zwp_virtual_keyboard_v1* m_device;
    std::deque<Pending> m_pending;
    std::chrono::steady_clock::time_point m_waitingSince;
    QTimer m_retry;
    std::map<KeyCode, WaylandKeyboard::Chord> m_down;  // the chord sent for each key that is down
    std::uint64_t m_activationsServed = 0;
};

}  // namespace kelvaro::wayland
