#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvaro {

// One running application as the workspace reports it.
struct RunningApp {
    std::optional<std::string> bundleIdentifier;  // absent when the platform knows none
    std::optional<std::string> localizedName;     // absent when it has no name
    std::uint64_t handle = 0;                     // the backend's own reference (a window id)
};

// The applications of the user's session.
class Workspace {
public:
    virtual ~Workspace() = default;
    // The application that is active at the moment of the call, if any.
    virtual std::optional<RunningApp> frontmostApplication() const = 0;
};

}  // namespace kelvaro
