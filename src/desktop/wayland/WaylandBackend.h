#pragma once

#include <QSocketNotifier>

#include <memory>

#include "desktop/X11Backend.h"
#include "desktop/wayland/AdapterChoice.h"
#include "platform/Hotkeys.h"
#include "platform/KeyEvents.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"

struct wl_seat;

namespace kelvaro::wayland {

class WaylandConnection;
class WaylandPasteboard;
class WaylandToplevels;
class WaylandWorkspace;

// The ports of a Wayland session, each from the native protocol the compositor offers (chosen at
// start by its globals) or, where it offers none, from the X11 backend on XWayland. The panel and
// the preferences stay XWayland windows. Created after the X11 backend, on the main thread, whose
// connection to the compositor it reads through the event loop.
class WaylandBackend {
public:
    // Null outside a Wayland session (no WAYLAND_DISPLAY, or no compositor answers there).
    static std::unique_ptr<WaylandBackend> connect(X11Backend& x11);
    ~WaylandBackend();

    const AdapterChoice& choice() const { return m_choice; }
    Pasteboard& pasteboard();
    Workspace& workspace();
    KeyEvents& keyEvents();
    Hotkeys& hotkeys() { return m_x11.hotkeys(); }

    // Says once, on standard error and in a notification, what this session lacks and what the
    // user can do instead.
    void tellLimits() const;

private:
    explicit WaylandBackend(X11Backend& x11);

    X11Backend& m_x11;
    AdapterChoice m_choice;
    std::unique_ptr<WaylandConnection> m_wayland;  // the main thread's
    std::unique_ptr<QSocketNotifier> m_events;
    wl_seat* m_seat = nullptr;
    std::unique_ptr<WaylandToplevels> m_toplevels;
    std::unique_ptr<WaylandWorkspace> m_workspace;
    std::unique_ptr<KeyEvents> m_keyEvents;
    std::unique_ptr<WaylandPasteboard> m_pasteboard;
};

}  // namespace kelvaro::wayland
