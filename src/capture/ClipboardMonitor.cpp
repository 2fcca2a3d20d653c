#include "capture/ClipboardMonitor.h"

#include <algorithm>
#include <vector>

#include "capture/ClipClassifier.h"

namespace kelvaro {

bool ClipboardMonitor::isBuiltInIgnored(std::string_view bundleID) {
    return std::find(builtInIgnoredBundleIDs.begin(), builtInIgnoredBundleIDs.end(), bundleID) !=
           builtInIgnoredBundleIDs.end();
}

ClipboardMonitor::ClipboardMonitor(Scheduler& scheduler, Pasteboard& pasteboard,
                                   Workspace& workspace, Settings& settings)
    : m_scheduler(scheduler),
      m_pasteboard(pasteboard),
      m_workspace(workspace),
      m_settings(settings),
      m_privateModeEnabled(settings.privateModeEnabled()),
      m_lastChangeCount(pasteboard.changeCount()) {
    setUserIgnoredBundleIDs(m_settings.ignoredBundleIDs());
}

ClipboardMonitor::~ClipboardMonitor() = default;

void ClipboardMonitor::startMonitoring() {
    m_lastChangeCount = m_pasteboard.changeCount();
    // The firing only queues the check, which holds the monitor weakly: a queued check that
    // outlives the monitor does nothing. The timer and the subscription die with the monitor.
    m_timer = m_scheduler.scheduleRepeating(kPollInterval, [this] { queueCheck(); });
    m_announcements = m_pasteboard.changed.connect([this] { queueCheck(); });
}

void ClipboardMonitor::queueCheck() {
    m_scheduler.post([this, alive = m_lifetime.watch()] {
        if (!alive.expired()) checkClipboard();
    });
}

void ClipboardMonitor::stopMonitoring() {
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
    m_announcements.reset();
}

bool ClipboardMonitor::isMonitoring() const {
    return m_timer && m_timer->isValid();
}

void ClipboardMonitor::checkClipboard() {
    // Private mode reads nothing at all, not even the change count.
    if (m_privateModeEnabled) return;
    const std::int64_t changeCount = m_pasteboard.changeCount();
    if (changeCount == m_lastChangeCount) return;
    // From here on the change is handled, whatever comes of it: a copy skipped now is never
    // looked at again.
    m_lastChangeCount = changeCount;

    const std::optional<RunningApp> app = m_workspace.frontmostApplication();
    if (app && app->bundleIdentifier && isIgnored(*app->bundleIdentifier)) return;
    // Password managers mark their copies as concealed; that also covers the ones on no list and
    // copies they make while another application is in front (auto-type, browser extensions).
    if (m_pasteboard.isConcealed()) return;
    const std::optional<std::string> sourceApp = app ? app->localizedName : std::nullopt;

    // Files before text: a copy that carries both is recorded as its files only.
    std::vector<std::string> paths = m_pasteboard.filePaths();
    if (!paths.empty()) {
        for (std::string& path : paths) record(std::move(path), ClipType::file, sourceApp);
        return;
    }

    std::optional<std::string> text = m_pasteboard.plainText();
    if (!text || trimWhitespaceAndNewlines(*text).empty()) return;
    if (m_lastOwnText) {
        const bool ownWrite = *m_lastOwnText == *text;
        m_lastOwnText.reset();
        if (ownWrite) return;
    }
    const ClipType type = classifyClipText(*text);
    record(std::move(*text), type, sourceApp);
}

void ClipboardMonitor::record(std::string text, ClipType type,
                              const std::optional<std::string>& sourceApp) {
    if (!m_onNewClip) return;
    ClipItem clip;  // a new random id; not pinned, unnamed, unused, no overflow, no emoji yet
    clip.text = std::move(text);
    clip.type = type;
    clip.sourceApp = sourceApp;
    clip.createdAt = m_scheduler.now();
    m_onNewClip(std::move(clip));
}

void ClipboardMonitor::setPrivateModeEnabled(bool enabled) {
    m_privateModeEnabled = enabled;
    m_settings.setPrivateModeEnabled(enabled);
    if (!enabled) m_lastChangeCount = m_pasteboard.changeCount();
    changed.emit(MonitorProperty::isPrivateModeEnabled);
}

bool ClipboardMonitor::isIgnored(const std::string& bundleID) const {
    return isBuiltInIgnored(bundleID) || m_userIgnoredBundleIDs.contains(bundleID);
}

void ClipboardMonitor::addIgnoredBundleID(const std::string& bundleID) {
    if (isBuiltInIgnored(bundleID)) return;
    m_userIgnoredBundleIDs.insert(bundleID);
    writeIgnoredBundleIDs();
    changed.emit(MonitorProperty::userIgnoredBundleIDs);
}

void ClipboardMonitor::removeIgnoredBundleID(const std::string& bundleID) {
    m_userIgnoredBundleIDs.erase(bundleID);
    writeIgnoredBundleIDs();
    changed.emit(MonitorProperty::userIgnoredBundleIDs);
}

void ClipboardMonitor::setUserIgnoredBundleIDs(const std::vector<std::string>& stored) {
    std::set<std::string> ids;
    std::size_t kept = 0;
    for (const std::string& id : stored) {
        if (isBuiltInIgnored(id)) continue;
        ids.insert(id);
        ++kept;
    }
    const bool changedList = ids != m_userIgnoredBundleIDs;
    m_userIgnoredBundleIDs = std::move(ids);
    // Only dropping a built-in identifier rewrites the list; duplicates merge silently.
    if (kept < stored.size()) writeIgnoredBundleIDs();
    if (changedList) changed.emit(MonitorProperty::userIgnoredBundleIDs);
}

void ClipboardMonitor::writeIgnoredBundleIDs() {
    m_settings.setIgnoredBundleIDs({m_userIgnoredBundleIDs.begin(), m_userIgnoredBundleIDs.end()});
}

void ClipboardMonitor::markOwnWrite(std::optional<std::string> ownText) {
    m_lastChangeCount = m_pasteboard.changeCount();
    if (ownText) m_lastOwnText = std::move(ownText);
}

}  // namespace kelvaro
