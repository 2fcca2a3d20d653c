#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Workspace.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// A workspace whose frontmost application and installed applications the test sets, and that
// records what it was asked to activate, open and reveal.
class FakeWorkspace final : public Workspace, public Journaled {
public:
    void setFrontmost(std::optional<RunningApp> app) { m_frontmost = std::move(app); }
    void setFrontmost(std::optional<std::string> bundleIdentifier,
                      std::optional<std::string> name) {
        m_frontmost = RunningApp{std::move(bundleIdentifier), std::move(name), 1};
    }
    // `listed` false: an application the desktop's menus leave out (NoDisplay).
    void install(const std::string& bundleID, ApplicationInfo info, bool listed = true) {
        m_installed[bundleID] = std::move(info);
        if (listed)
            m_unlisted.erase(bundleID);
        else
            m_unlisted.insert(bundleID);
    }

    std::optional<RunningApp> frontmostApplication() const override { return m_frontmost; }
    bool activate(const RunningApp& app) override {
        note("workspace.activate");
        m_activated.push_back(app);
        return true;
    }
    bool openURL(const std::string& url) override {
        note("workspace.openURL");
        m_openedURLs.push_back(url);
        return true;
    }
    void revealFile(const std::filesystem::path& path) override {
        note("workspace.revealFile");
        m_revealed.push_back(path);
    }
    std::optional<ApplicationInfo> applicationInfo(const std::string& bundleID) const override {
        auto it = m_installed.find(bundleID);
        if (it == m_installed.end()) return std::nullopt;
        return it->second;
    }
    std::vector<InstalledApplication> installedApplications() const override {
        std::vector<InstalledApplication> listed;
        for (const auto& [id, info] : m_installed) {
            if (!m_unlisted.contains(id)) listed.push_back({id, info});
        }
        return listed;
    }

    const std::vector<RunningApp>& activated() const { return m_activated; }
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    const std::vector<std::filesystem::path>& revealedFiles() const { return m_revealed; }

private:
    std::optional<RunningApp> m_frontmost;
    std::map<std::string, ApplicationInfo> m_installed;
    std::set<std::string> m_unlisted;
    std::vector<RunningApp> m_activated;
    std::vector<std::string> m_openedURLs;
    std::vector<std::filesystem::path> m_revealed;
};

}  // namespace kelvaro
