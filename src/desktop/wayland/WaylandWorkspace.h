#pragma once

#include <cstdint>
#include <memory>

#include "platform/Workspace.h"
#include "platform/linux/DesktopEntries.h"

namespace kelvaro::wayland {

class WaylandToplevels;

// The applications of a Wayland session. The frontmost application is the activated toplevel;
// its identifier is the id of the desktop entry its app id names (matched as a window class is),
// else the app id as written. Without a toplevel list (compositors that offer none) there is no
// frontmost application: the source of a copy stays empty rather than wrong. A RunningApp's
// handle is the toplevel's number. The browser, the file manager and the installed applications
// are the desktop's, reached as on X11 through `desktop`.
class WaylandWorkspace final : public Workspace {
public:
    WaylandWorkspace(WaylandToplevels* toplevels, Workspace& desktop,
                     std::unique_ptr<DesktopEntries> entries = nullptr);
    ~WaylandWorkspace() override;

    std::optional<RunningApp> frontmostApplication() const override;
    bool activate(const RunningApp& app) override;
    bool openURL(const std::string& url) override { return m_desktop.openURL(url); }
    void revealFile(const std::filesystem::path& path) override { m_desktop.revealFile(path); }
    std::optional<ApplicationInfo> applicationInfo(const std::string& bundleID) const override {
        return m_desktop.applicationInfo(bundleID);
    }
    std::vector<InstalledApplication> installedApplications() const override {
        return m_desktop.installedApplications();
    }

    // The toplevel of the last activate() and a number that grows with every activation; for the
    // key poster, which waits for it to be the activated one.
    std::uint64_t lastActivated() const { return m_lastActivated; }
    std::uint64_t activationCount() const { return m_activations; }
    // The activated toplevel's number and app id, if any.
    std::optional<std::pair<std::uint64_t, std::string>> activeToplevel() const;

private:
    WaylandToplevels* m_toplevels;  // null without foreign-toplevel
    Workspace& m_desktop;
    std::unique_ptr<DesktopEntries> m_entries;
    std::uint64_t m_lastActivated = 0;
    std::uint64_t m_activations = 0;
};

}  // namespace kelvaro::wayland
