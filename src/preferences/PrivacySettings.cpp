#include "preferences/PrivacySettings.h"

#include <algorithm>

namespace kelvaro {

namespace {

constexpr std::string_view kDesktopSuffix = ".desktop";

bool hasDesktopEntryGroup(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line == "[Desktop Entry]") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::optional<std::string> desktopEntryID(const Files& files, const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    if (name.size() <= kDesktopSuffix.size() || !name.ends_with(kDesktopSuffix))
        return std::nullopt;
    const auto text = files.read(path);
    if (!text || !hasDesktopEntryGroup(*text)) return std::nullopt;
    return name.substr(0, name.size() - kDesktopSuffix.size());
}

PrivacySettings::PrivacySettings(ClipboardMonitor& monitor, Workspace& workspace, Files& files,
                                 FileDialogs& dialogs, Alerts& alerts, const std::string& locale)
    : m_monitor(monitor),
      m_workspace(workspace),
      m_files(files),
      m_dialogs(dialogs),
      m_alerts(alerts),
      m_collator(locale),
      m_chooser(m_collator) {
    refresh();
}

PrivacySettings::Resolved PrivacySettings::resolve(const std::string& bundleID) const {
    auto app = m_workspace.applicationInfo(bundleID);
    if (!app) return {std::string(kUnknownAppName), {}};
    return {std::move(app->displayName), std::move(app->iconName)};
}

void PrivacySettings::refresh() {
    struct Named {
        std::string id, name;
    };
    std::vector<Named> named;
    for (const std::string& id : m_monitor.userIgnoredBundleIDs())
        named.push_back({id, resolve(id).displayName});
    std::stable_sort(named.begin(), named.end(), [this](const Named& a, const Named& b) {
        return m_collator.less(a.name, b.name);
    });
    m_ignoredApps.clear();
    for (Named& n : named) m_ignoredApps.push_back(std::move(n.id));
    if (m_selected &&
        std::find(m_ignoredApps.begin(), m_ignoredApps.end(), *m_selected) == m_ignoredApps.end())
        m_selected.reset();
    m_chooser.refreshStates();
    changed.emit();
}

std::vector<IgnoredAppRow> PrivacySettings::rows() const {
    std::vector<IgnoredAppRow> rows;
    rows.reserve(m_ignoredApps.size());
    for (const std::string& id : m_ignoredApps) {
        Resolved resolved = resolve(id);
        const bool selected = m_selected == id;
        rows.push_back({id, std::move(resolved.displayName), std::move(resolved.iconName), selected,
                        selected ? privacy_style::selectedRowBackground : clearColor, true});
    }
    if (!rows.empty()) rows.back().hasDividerBelow = false;
    return rows;
}

void PrivacySettings::select(const std::string& bundleID) {
    if (m_selected == bundleID) return;
    m_selected = bundleID;
    changed.emit();
}

void PrivacySettings::addApp() {
    m_chooser.open(m_workspace.installedApplications(), [this](const std::string& id) {
        if (ClipboardMonitor::isBuiltInIgnored(id)) return ChoiceState::ignoredAutomatically;
        if (m_monitor.userIgnoredBundleIDs().contains(id)) return ChoiceState::alreadyIgnored;
        return ChoiceState::available;
    });
}

void PrivacySettings::addChosenApp(const std::string& bundleID) {
    if (!m_chooser.isOpen() || !m_chooser.isAvailable(bundleID)) return;
    const std::string id = bundleID;  // the chooser's row goes with the close
    m_chooser.close();
    addAndSelect(id);
}

void PrivacySettings::addSelectedChoice() {
    if (const std::optional<std::string> selected = m_chooser.selected()) addChosenApp(*selected);
}

bool PrivacySettings::chooserKeyDown(const KeyEvent& event) {
    if (!m_chooser.isOpen()) return false;
    switch (event.keyCode) {
        case keycode::returnKey:
        case keycode::keypadEnter:
            addSelectedChoice();
            return true;
        case keycode::escape:
            cancelChooser();
            return true;
        case keycode::upArrow:
            m_chooser.moveSelection(-1);
            return true;
        case keycode::downArrow:
            m_chooser.moveSelection(1);
            return true;
        default:
            return false;
    }
}

void PrivacySettings::cancelChooser() {
    m_chooser.close();
}

void PrivacySettings::addAppFromFile() {
    OpenDialogRequest request;
    request.allowedExtensions = {"desktop"};
    request.startDirectory = std::string(kApplicationsFolder);
    request.prompt = "Add";
    request.message = std::string(ApplicationChooser::kMessage);
    const auto location = m_dialogs.chooseFileToOpen(request);
    if (!location) return;

    const auto id = desktopEntryID(m_files, *location);
    if (!id) {
        AlertRequest alert;
        alert.message = "Could not read the application";
        alert.informativeText =
            "The selected file does not appear to be an application's desktop entry.";
        alert.style = AlertStyle::warning;
        alert.buttons = {"OK"};
        (void)m_alerts.runModal(alert);
        return;
    }
    m_chooser.close();
    addAndSelect(*id);
}

void PrivacySettings::addAndSelect(const std::string& bundleID) {
    m_monitor.addIgnoredBundleID(bundleID);
    // Selected even when the monitor refused it (a password manager): refresh drops it again.
    m_selected = bundleID;
    refresh();
}

void PrivacySettings::removeSelectedApp() {
    if (!m_selected) return;
    const std::string id = *std::exchange(m_selected, std::nullopt);
    m_monitor.removeIgnoredBundleID(id);
    refresh();
}

}  // namespace kelvaro
