#include "desktop/wayland/WaylandBackend.h"

#include <wayland-client.h>
#include <QDBusConnection>

#include <iostream>

#include "desktop/wayland/DesktopNotification.h"
#include "desktop/wayland/PasteByHandKeyEvents.h"
#include "desktop/wayland/PortalHotkeys.h"
#include "desktop/wayland/PortalKeyEvents.h"
#include "desktop/wayland/PortalRequests.h"
#include "desktop/wayland/WaylandConnection.h"
#include "desktop/wayland/WaylandKeyEvents.h"
#include "desktop/wayland/WaylandPasteboard.h"
#include "desktop/wayland/WaylandToplevels.h"
#include "desktop/wayland/WaylandWorkspace.h"

namespace kelvaro::wayland {

std::unique_ptr<WaylandBackend> WaylandBackend::connect(X11Backend& x11, UserDefaults& defaults) {
    auto wayland = WaylandConnection::connect();
    if (!wayland) return nullptr;
    std::unique_ptr<WaylandBackend> backend(new WaylandBackend(x11));
    const QDBusConnection bus = QDBusConnection::sessionBus();
    backend->m_choice = AdapterChoice::forSession(wayland->globals(), bus.isConnected());
    backend->m_wayland = std::move(wayland);
    WaylandConnection& connection = *backend->m_wayland;
    backend->m_events = std::make_unique<QSocketNotifier>(connection.fd(), QSocketNotifier::Read);
    QObject::connect(backend->m_events.get(), &QSocketNotifier::activated, backend->m_events.get(),
                     [&connection] { connection.dispatchWaiting(); });
    backend->m_seat = static_cast<wl_seat*>(connection.bind(wl_seat_interface, 1));

    if (backend->m_choice.sourceApp == SourceAppAdapter::foreignToplevel) {
        backend->m_toplevels = WaylandToplevels::create(connection, backend->m_seat);
    }
    backend->m_workspace =
        std::make_unique<WaylandWorkspace>(backend->m_toplevels.get(), x11.workspace());
    if (backend->m_choice.pasteKeystroke == PasteKeystrokeAdapter::virtualKeyboard) {
        backend->m_keyEvents =
            WaylandKeyEvents::create(connection, backend->m_seat, *backend->m_workspace);
        if (!backend->m_keyEvents) {
            std::cerr << "kelvaro: the compositor refused a virtual keyboard\n";
            backend->m_choice.pasteKeystroke = bus.isConnected()
                                                   ? PasteKeystrokeAdapter::remoteDesktopPortal
                                                   : PasteKeystrokeAdapter::askUser;
        }
    }
    const bool portal =
        backend->m_choice.pasteKeystroke == PasteKeystrokeAdapter::remoteDesktopPortal ||
        backend->m_choice.hotkeys == HotkeysAdapter::globalShortcutsPortal;
    if (portal) backend->m_portal = std::make_unique<PortalRequests>(bus, kApplicationId);
    if (backend->m_choice.pasteKeystroke == PasteKeystrokeAdapter::remoteDesktopPortal) {
        PortalKeyEvents::TokenStore tokens{
            [&defaults] { return defaults.stringValue(kRestoreTokenKey).value_or(""); },
            [&defaults](const std::string& token) {
                if (token.empty())
                    defaults.remove(kRestoreTokenKey);
                else
                    defaults.set(kRestoreTokenKey, token);
            }};
        backend->m_keyEvents = std::make_unique<PortalKeyEvents>(
            *backend->m_portal, std::move(tokens), backend->m_workspace.get());
    }
    if (!backend->m_keyEvents) backend->m_keyEvents = std::make_unique<PasteByHandKeyEvents>();
    if (backend->m_choice.hotkeys == HotkeysAdapter::globalShortcutsPortal) {
        backend->m_hotkeys = std::make_unique<PortalHotkeys>(
            *backend->m_portal, x11.hotkeys(), QStringLiteral("Open or close the Kelvaro panel"));
    }
    if (backend->m_choice.pasteboard == PasteboardAdapter::wlrDataControl) {
        backend->m_pasteboard = WaylandPasteboard::create();
        if (!backend->m_pasteboard) {
            std::cerr << "kelvaro: the clipboard's data-control failed; reading it through "
                         "XWayland\n";
            backend->m_choice.pasteboard = PasteboardAdapter::x11;
        }
    }
    return backend;
}

WaylandBackend::WaylandBackend(X11Backend& x11) : m_x11(x11) {}

WaylandBackend::~WaylandBackend() {
    m_pasteboard.reset();
    m_hotkeys.reset();
    m_keyEvents.reset();
    m_workspace.reset();
    m_toplevels.reset();
    if (m_seat) wl_seat_destroy(m_seat);
}

Pasteboard& WaylandBackend::pasteboard() {
    if (m_pasteboard) return *m_pasteboard;
    return m_x11.pasteboard();
}

Workspace& WaylandBackend::workspace() {
    if (m_choice.sourceApp == SourceAppAdapter::x11) return m_x11.workspace();
    return *m_workspace;
}

Hotkeys& WaylandBackend::hotkeys() {
    if (m_hotkeys) return *m_hotkeys;
    return m_x11.hotkeys();
}

KeyEvents& WaylandBackend::keyEvents() {
    if (m_choice.pasteKeystroke == PasteKeystrokeAdapter::x11) return m_x11.keyEvents();
    return *m_keyEvents;
}

void WaylandBackend::tellLimits() const {
    for (const std::string& notice : sessionNotices(m_choice)) tellUser(notice);
}

}  // namespace kelvaro::wayland
