#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

// One running application as the workspace reports it.
struct RunningApp {
    std::optional<std::string> bundleIdentifier;  // absent when the platform knows none
    std::optional<std::string> localizedName;     // absent when it has no name
    std::uint64_t handle = 0;                     // the backend's own reference (a window id)
};

// An installed application found by its identifier.
struct ApplicationInfo {
    std::string displayName;  // without a trailing ".app"
    std::string iconName;     // a theme icon name or an icon file's path; empty for the generic one
};

// An application as the desktop's menus list it.
struct InstalledApplication {
    std::string bundleID;
    ApplicationInfo info;
};

// The applications of the user's session, and the desktop's file and web handlers.
class Workspace {
public:
    virtual ~Workspace() = default;
    // The application that is active at the moment of the call, if any.
    virtual std::optional<RunningApp> frontmostApplication() const = 0;
    // Brings the application's window to the front and gives it the keyboard. False when the
    // application is gone or could not be activated.
    virtual bool activate(const RunningApp& app) = 0;
    // Opens an http or https address in the user's browser; other schemes are not opened.
    virtual bool openURL(const std::string& url) = 0;
    // Shows the file selected in the file manager (its folder, where the file manager cannot
    // select). Nothing checks that the file exists.
    virtual void revealFile(const std::filesystem::path& path) = 0;
    // The installed application with this identifier, if there is one.
    virtual std::optional<ApplicationInfo> applicationInfo(const std::string& bundleID) const = 0;
    // The installed applications the desktop lists in its menus and application choosers, in no
    // particular order; those it keeps out of them (helpers, settings panels of other desktops)
    // are left out, though applicationInfo still finds them.
    virtual std::vector<InstalledApplication> installedApplications() const = 0;
};

}  // namespace kelvaro
