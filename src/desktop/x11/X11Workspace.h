#pragma once

#include <xcb/xcb.h>

#include <memory>

#include "desktop/x11/XConnection.h"
#include "platform/Workspace.h"
#include "platform/linux/DesktopEntries.h"

namespace kelvaro::x11 {

// The applications of an X session. The frontmost application is the window the window manager
// names in _NET_ACTIVE_WINDOW (else the window with the input focus); its identifier is the id of
// the desktop entry that matches its WM_CLASS, else the WM_CLASS class as written, and its name
// the entry's Name, else the class. Activating asks the window manager for the window with a
// _NET_ACTIVE_WINDOW message (or sets the focus where no window manager does that). A RunningApp's
// handle is the window.
class X11Workspace final : public Workspace {
public:
    // Null when there is no X display.
    static std::unique_ptr<X11Workspace> create(const char* display = nullptr,
                                                std::unique_ptr<DesktopEntries> entries = nullptr);
    ~X11Workspace() override;

    std::optional<RunningApp> frontmostApplication() const override;
    bool activate(const RunningApp& app) override;
    bool openURL(const std::string& url) override;
    void revealFile(const std::filesystem::path& path) override;
    std::optional<ApplicationInfo> applicationInfo(const std::string& bundleID) const override;
    std::vector<InstalledApplication> installedApplications() const override;

    // The window of the last activate(), a number that grows with every activation, and the
    // window that is active now; for the key poster, which waits for the one to become the other.
    xcb_window_t lastActivatedWindow() const { return m_lastActivated; }
    std::uint64_t activationCount() const { return m_activations; }
    xcb_window_t activeWindow() const;
    // The WM_CLASS of a window: instance and class name, each cut to kForeignNameBytes; empty
    // when it has none.
    std::pair<std::string, std::string> windowClass(xcb_window_t window) const;

private:
    X11Workspace(std::unique_ptr<XConnection> x, std::unique_ptr<DesktopEntries> entries);
    xcb_timestamp_t serverTime() const;
    bool windowManagerActivates() const;

    std::unique_ptr<XConnection> m_x;
    std::unique_ptr<DesktopEntries> m_entries;
    xcb_window_t m_timeWindow;
    xcb_window_t m_lastActivated = XCB_WINDOW_NONE;
    std::uint64_t m_activations = 0;
};

}  // namespace kelvaro::x11
