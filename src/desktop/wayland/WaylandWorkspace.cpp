#include "desktop/wayland/WaylandWorkspace.h"

#include "desktop/wayland/WaylandToplevels.h"

namespace kelvaro::wayland {

WaylandWorkspace::WaylandWorkspace(WaylandToplevels* toplevels, Workspace& desktop,
                                   std::unique_ptr<DesktopEntries> entries)
    : m_toplevels(toplevels),
      m_desktop(desktop),
      m_entries(entries ? std::move(entries) : std::make_unique<DesktopEntries>()) {}

WaylandWorkspace::~WaylandWorkspace() = default;

std::optional<std::pair<std::uint64_t, std::string>> WaylandWorkspace::activeToplevel() const {
    if (!m_toplevels) return std::nullopt;
    auto activated = m_toplevels->activated();
    if (!activated) return std::nullopt;
    return std::pair{activated->first, activated->second.appId};
}

std::optional<RunningApp> WaylandWorkspace::frontmostApplication() const {
    const auto active = activeToplevel();
    if (!active) return std::nullopt;
    RunningApp app;
    app.handle = active->first;
    const std::string& appId = active->second;
    if (auto entry = m_entries->forWindowClass(appId, appId)) {
        app.bundleIdentifier = entry->id;
        app.localizedName = entry->name;
    } else if (!appId.empty()) {
        app.bundleIdentifier = appId;
        app.localizedName = appId;
    }
    return app;
}

bool WaylandWorkspace::activate(const RunningApp& app) {
    if (!m_toplevels || !m_toplevels->activate(app.handle)) return false;
    m_lastActivated = app.handle;
    ++m_activations;
    return true;
}

}  // namespace kelvaro::wayland
