#pragma once

#include <QSocketNotifier>

#include <memory>

#include "desktop/X11Backend.h"
#include "desktop/wayland/AdapterChoice.h"
#include "platform/Hotkeys.h"
#include "platform/KeyEvents.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

struct wl_seat;

namespace kelvaro::wayland {

class PortalRequests;
class WaylandConnection;
class WaylandPasteboard;
class WaylandToplevels;
class WaylandWorkspace;

// The ports of a Wayland session, each from the native protocol the compositor offers (chosen at
// start by its globals), else from the desktop portal on the session bus, else from the X11
// backend on XWayland. The panel and the preferences stay XWayland windows. Created after the X11
// backend, on the main thread, whose connection to the compositor it reads through the event
// loop.
class WaylandBackend {
public:
    // The desktop-entry id the portal keeps the user's permissions under.
    static constexpr const char* kApplicationId = "com.vantrel.Kelvaro";
    // Where the portal's restore token of the paste keystroke is kept, so that the desktop asks
    // the user once (not a setting of the catalogue: the desktop's, kept for it).
    static constexpr std::string_view kRestoreTokenKey = "remoteDesktopRestoreToken";

    // Null outside a Wayland session (no WAYLAND_DISPLAY, or no compositor answers there).
    // defaults keeps the portal's restore token.
    static std::unique_ptr<WaylandBackend> connect(X11Backend& x11, UserDefaults& defaults);
    ~WaylandBackend();

    const AdapterChoice& choice() const { return m_choice; }
    Pasteboard& pasteboard();
    Workspace& workspace();
    KeyEvents& keyEvents();
    Hotkeys& hotkeys();

    // Says once, on standard error and in a notification, what this session lacks and what the
    // user can do instead.
    void tellLimits() const;

private:
    explicit WaylandBackend(X11Backend& x11);

    X11Backend& m_x11;
    AdapterChoice m_choice;
    std::unique_ptr<WaylandConnection> m_wayland;  // the main thread's
    std::unique_ptr<PortalRequests> m_portal;      // with a portal adapter only
    std::unique_ptr<QSocketNotifier> m_events;
    wl_seat* m_seat = nullptr;
    std::unique_ptr<WaylandToplevels> m_toplevels;
    std::unique_ptr<WaylandWorkspace> m_workspace;
    std::unique_ptr<KeyEvents> m_keyEvents;
    std::unique_ptr<Hotkeys> m_hotkeys;
    std::unique_ptr<WaylandPasteboard> m_pasteboard;
};

}  // namespace kelvaro::wayland
