#include "desktop/wayland/WaylandToplevels.h"

#include <wayland-client.h>

#include "desktop/wayland/WaylandConnection.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace kelvaro::wayland {

std::unique_ptr<WaylandToplevels> WaylandToplevels::create(WaylandConnection& wayland,
                                                           wl_seat* seat) {
    auto* manager = static_cast<zwlr_foreign_toplevel_manager_v1*>(
        wayland.bind(zwlr_foreign_toplevel_manager_v1_interface, 3));
    if (!manager) return nullptr;
    std::unique_ptr<WaylandToplevels> toplevels(new WaylandToplevels(wayland, seat, manager));
    // The toplevels open now are listed at once.
    wayland.roundtrip();
    return toplevels;
}

WaylandToplevels::WaylandToplevels(WaylandConnection& wayland, wl_seat* seat,
                                   zwlr_foreign_toplevel_manager_v1* manager)
    : m_wayland(wayland), m_seat(seat), m_manager(manager) {
    static const zwlr_foreign_toplevel_manager_v1_listener listener{&WaylandToplevels::onToplevel,
                                                                    &WaylandToplevels::onFinished};
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
}

WaylandToplevels::~WaylandToplevels() {
    for (auto& [handle, entry] : m_entries) zwlr_foreign_toplevel_handle_v1_destroy(handle);
    if (m_manager) zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
}

std::optional<std::pair<std::uint64_t, WaylandToplevels::Toplevel>> WaylandToplevels::activated() {
    m_wayland.dispatchWaiting();
    for (const auto& [handle, entry] : m_entries)
        if (entry.shown.activated) return std::pair{entry.id, entry.shown};
    return std::nullopt;
}

std::optional<WaylandToplevels::Toplevel> WaylandToplevels::toplevel(std::uint64_t id) const {
    for (const auto& [handle, entry] : m_entries)
        if (entry.id == id) return entry.shown;
    return std::nullopt;
}

bool WaylandToplevels::activate(std::uint64_t id) {
    for (const auto& [handle, entry] : m_entries) {
        if (entry.id != id) continue;
        zwlr_foreign_toplevel_handle_v1_activate(handle, m_seat);
        return m_wayland.flush();
    }
    return false;
}

void WaylandToplevels::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                  zwlr_foreign_toplevel_handle_v1* handle) {
    auto* self = static_cast<WaylandToplevels*>(data);
    self->m_entries[handle] = Entry{++self->m_lastId, {}, {}};
    static const zwlr_foreign_toplevel_handle_v1_listener listener{
        &WaylandToplevels::onTitle,
        &WaylandToplevels::onAppId,
        [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
        [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
        &WaylandToplevels::onState,
        &WaylandToplevels::onDone,
        &WaylandToplevels::onClosed,
        [](void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}};
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, self);
}

void WaylandToplevels::onFinished(void* data, zwlr_foreign_toplevel_manager_v1*) {
    auto* self = static_cast<WaylandToplevels*>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(self->m_manager);
    self->m_manager = nullptr;
}

void WaylandToplevels::onTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle,
                               const char* title) {
    static_cast<WaylandToplevels*>(data)->m_entries[handle].pending.title = title;
}

void WaylandToplevels::onAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle,
                               const char* appId) {
    static_cast<WaylandToplevels*>(data)->m_entries[handle].pending.appId = appId;
}

void WaylandToplevels::onState(void* data, zwlr_foreign_toplevel_handle_v1* handle,
                               wl_array* state) {
    bool activated = false;
    const auto* values = static_cast<const std::uint32_t*>(state->data);
    for (std::size_t i = 0; i < state->size / sizeof(std::uint32_t); ++i)
        if (values[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED) activated = true;
    static_cast<WaylandToplevels*>(data)->m_entries[handle].pending.activated = activated;
}

void WaylandToplevels::onDone(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    Entry& entry = static_cast<WaylandToplevels*>(data)->m_entries[handle];
    entry.shown = entry.pending;
}

void WaylandToplevels::onClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle) {
    static_cast<WaylandToplevels*>(data)->m_entries.erase(handle);
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
}

}  // namespace kelvaro::wayland
