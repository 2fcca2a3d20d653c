#include "desktop/wayland/WaylandConnection.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kelvaro::wayland {

std::unique_ptr<WaylandConnection> WaylandConnection::connect(const char* name) {
    if (!name) {
        const char* env = std::getenv("WAYLAND_DISPLAY");
        if (!env || !*env) return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection);
    connection->m_display = wl_display_connect(name);
    if (!connection->m_display) return nullptr;
    connection->m_registry = wl_display_get_registry(connection->m_display);
    static const wl_registry_listener listener{&WaylandConnection::onGlobal,
                                               &WaylandConnection::onGlobalRemove};
    wl_registry_add_listener(connection->m_registry, &listener, connection.get());
    if (!connection->roundtrip()) return nullptr;
    return connection;
}

WaylandConnection::~WaylandConnection() {
    if (m_registry) wl_registry_destroy(m_registry);
    if (m_display) wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(void* data, wl_registry*, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    WaylandGlobal global{interface, version};
    self->m_named.push_back({name, global});
    self->m_globals.push_back(std::move(global));
}

void WaylandConnection::onGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<WaylandConnection*>(data);
    std::erase_if(self->m_named, [name](const Global& g) { return g.name == name; });
    self->m_globals.clear();
    for (const Global& g : self->m_named) self->m_globals.push_back(g.global);
}

int WaylandConnection::fd() const {
    return wl_display_get_fd(m_display);
}

void* WaylandConnection::bind(const wl_interface& interface, std::uint32_t maxVersion) const {
    for (const Global& g : m_named) {
        if (g.global.interface != interface.name) continue;
        const std::uint32_t version =
            std::min({g.global.version, maxVersion, static_cast<std::uint32_t>(interface.version)});
        return wl_registry_bind(m_registry, g.name, &interface, version);
    }
    return nullptr;
}

std::uint32_t WaylandConnection::offeredVersion(std::string_view interface) const {
    for (const Global& g : m_named)
        if (g.global.interface == interface) return g.global.version;
    return 0;
}

bool WaylandConnection::flush() {
    // A full socket buffer would make wl_display_flush fail with EAGAIN: wait for room then.
    while (wl_display_flush(m_display) < 0) {
        if (errno != EAGAIN) return false;
        pollfd pfd{fd(), POLLOUT, 0};
        if (::poll(&pfd, 1, 1000) <= 0) return false;
    }
    return true;
}

bool WaylandConnection::roundtrip() {
    return wl_display_roundtrip(m_display) >= 0;
}

bool WaylandConnection::dispatchWaiting() {
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0) return false;
    }
    if (!flush()) {
        wl_display_cancel_read(m_display);
        return false;
    }
    pollfd pfd{fd(), POLLIN, 0};
    if (::poll(&pfd, 1, 0) > 0) {
        if (wl_display_read_events(m_display) < 0) return false;
    } else {
        wl_display_cancel_read(m_display);
    }
    return wl_display_dispatch_pending(m_display) >= 0;
}

bool WaylandConnection::broken() const {
    return wl_display_get_error(m_display) != 0;
}

}  // namespace kelvaro::wayland
