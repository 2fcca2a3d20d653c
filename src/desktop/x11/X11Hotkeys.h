#pragma once

#include <QSocketNotifier>

#include <memory>
#include <vector>

#include "desktop/x11/XConnection.h"
#include "desktop/x11/XKeyboard.h"
#include "platform/Hotkeys.h"

namespace kelvaro::x11 {

// Global shortcuts as passive key grabs on the root window, on a connection of their own. A
// shortcut is grabbed once for every combination of Num Lock and Caps Lock, so that it works
// whatever their state; when any of those grabs is refused (another client holds it: BadAccess)
// the registration is refused and none of them is kept. The grabs follow the keyboard: when the
// mapping changes they are taken again for the keys that now type the symbols. Key repeat does not
// press again (the server is asked to tell repeats apart).
class X11Hotkeys final : public Hotkeys {
public:
    // Null when there is no X display.
    static std::unique_ptr<X11Hotkeys> create(const char* display = nullptr);
    ~X11Hotkeys() override;

    HotkeyAnswer registerHotkey(HotkeyId id, std::uint32_t keyCode,
                                std::uint32_t carbonMask) override;
    void unregisterHotkey(HotkeyId id) override;

private:
    struct Registration {
        HotkeyId id;
        std::uint32_t keyCode;
        std::uint32_t carbonMask;
        xcb_keycode_t xKey = 0;
        std::uint16_t xState = 0;
        bool grabbed = false;
        bool held = false;
        xcb_timestamp_t lastPress = 0;  // of the press or repeat before, in server time
    };

    explicit X11Hotkeys(std::unique_ptr<XConnection> x);
    bool grab(Registration& registration);
    void ungrab(Registration& registration);
    std::vector<std::uint16_t> lockVariants() const;
    void dispatch();

    std::unique_ptr<XConnection> m_x;
    XKeyboard m_keyboard;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Registration> m_registrations;
};

}  // namespace kelvaro::x11
