#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "desktop/wayland/AdapterChoice.h"

struct wl_display;
struct wl_registry;
struct wl_interface;

namespace kelvaro::wayland {

// One connection to the Wayland compositor and the globals it offered at connection time. Not
// thread-safe: each thread that speaks Wayland has a connection of its own.
class WaylandConnection {
public:
    // Null when WAYLAND_DISPLAY names no compositor that answers (or is unset), or `name` when
    // given.
    static std::unique_ptr<WaylandConnection> connect(const char* name = nullptr);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return m_display; }
    int fd() const;
    const std::vector<WaylandGlobal>& globals() const { return m_globals; }

    // Binds the first global of this interface at its offered version, at most maxVersion; null
    // when the compositor offers none. The caller owns the proxy.
    void* bind(const wl_interface& interface, std::uint32_t maxVersion) const;
    // The version the proxy was bound at, 0 for none.
    std::uint32_t offeredVersion(std::string_view interface) const;

    // Sends what is queued; false once the connection is broken.
    bool flush();
    // Waits until the compositor handled everything sent before, dispatching the events meanwhile.
    bool roundtrip();
    // Reads what the compositor sent without waiting and dispatches it.
    bool dispatchWaiting();
    bool broken() const;

private:
    struct Global {
        std::uint32_t name;
        WaylandGlobal global;
    };
    WaylandConnection() = default;
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    std::vector<Global> m_named;
    std::vector<WaylandGlobal> m_globals;
};

}  // namespace kelvaro::wayland
