#pragma once

#include <optional>
#include <string>

#include "platform/Workspace.h"

namespace kelvaro {

// A workspace whose frontmost application the test sets.
class FakeWorkspace final : public Workspace {
public:
    void setFrontmost(std::optional<RunningApp> app) { m_frontmost = std::move(app); }
    void setFrontmost(std::optional<std::string> bundleIdentifier,
                      std::optional<std::string> name) {
        m_frontmost = RunningApp{std::move(bundleIdentifier), std::move(name), 1};
    }

    std::optional<RunningApp> frontmostApplication() const override { return m_frontmost; }

private:
    std::optional<RunningApp> m_frontmost;
};

}  // namespace kelvaro
