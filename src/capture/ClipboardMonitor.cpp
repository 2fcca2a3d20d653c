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
    m_monitoring = true;
    // An announced change is judged inside the announcement, before anything else that is queued
    // (private mode switched, another window activated) can run first.
    m_announcements = m_pasteboard.changed.connect([this] { checkClipboard(); });
    m_ownerLeaving = m_pasteboard.ownerLeaving.connect([this] { keepLeavingContent(); });
    // The firing only queues the check, which holds the monitor weakly: a queued check that
    // outlives the monitor does nothing. The timer and the subscription die with the monitor.
    if (!m_pasteboard.announcesChanges()) {
        m_timer = m_scheduler.scheduleRepeating(kPollInterval, [this] { queueCheck(); });
    }
}

void ClipboardMonitor::queueCheck() {
    m_scheduler.post([this, alive = m_lifetime.watch()] {
        if (!alive.expired()) checkClipboard();
    });
}

void ClipboardMonitor::stopMonitoring() {
    m_monitoring = false;
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
    m_announcements.reset();
    m_ownerLeaving.reset();
}

bool ClipboardMonitor::isMonitoring() const {
    return m_monitoring;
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
    // The copy is judged now; its content may come long after, when another window is in front
    // or the panel has opened.
    m_pasteboard.readContent(
        changeCount, [this, alive = m_lifetime.watch(), changeCount,
                      sourceApp = app ? app->localizedName : std::nullopt,
                      copiedAt = m_scheduler.now()](PasteboardContent content) {
            if (!alive.expired())
                contentArrived(changeCount, sourceApp, copiedAt, std::move(content));
        });
}

void ClipboardMonitor::contentArrived(std::int64_t changeCount,
                                      const std::optional<std::string>& sourceApp,
                                      TimePoint copiedAt, PasteboardContent content) {
    // An own write replaced the copy before its content came.
    if (changeCount <= m_lastOwnWriteChange) return;
    // Password managers mark their copies as concealed; that also covers the ones on no list and
    // copies they make while another application is in front (auto-type, browser extensions).
    if (content.concealed) return;

    // Files before text: a copy that carries both is recorded as its files only.
    if (!content.filePaths.empty()) {
        if (!m_onNewClips) return;
        std::vector<ClipItem> files;
        files.reserve(content.filePaths.size());
        for (std::string& path : content.filePaths) {
            files.push_back(newClip(std::move(path), ClipType::file, sourceApp, copiedAt));
        }
        m_onNewClips(std::move(files));
        return;
    }

    std::optional<std::string>& text = content.text;
    rememberClipboardText(changeCount, text);
    if (!text || trimWhitespaceAndNewlines(*text).empty()) return;
    if (m_lastOwnText) {
        const bool ownWrite = *m_lastOwnText == *text;
        m_lastOwnText.reset();
        if (ownWrite) return;
    }
    if (!m_onNewClips) return;
    const ClipType type = classifyClipText(*text);
    std::vector<ClipItem> clip;
    clip.push_back(newClip(std::move(*text), type, sourceApp, copiedAt));
    m_onNewClips(std::move(clip));
}

ClipItem ClipboardMonitor::newClip(std::string text, ClipType type,
                                   const std::optional<std::string>& sourceApp,
                                   TimePoint copiedAt) {
    ClipItem clip;  // a new random id; not pinned, unnamed, unused, no overflow, no emoji yet
    clip.text = std::move(text);
    clip.type = type;
    clip.sourceApp = sourceApp;
    clip.createdAt = copiedAt;
    return clip;
}

void ClipboardMonitor::rememberClipboardText(std::int64_t changeCount,
                                             const std::optional<std::string>& text) {
    // Kept for choosing the panel's first selection; a text too large to keep twice is not.
    constexpr std::size_t kLargestKept = std::size_t{1} << 20;
    m_clipboardTextChange = changeCount;
    if (text && text->size() <= kLargestKept) {
        m_clipboardText = *text;
    } else {
        m_clipboardText.reset();
    }
}

void ClipboardMonitor::keepLeavingContent() {
    // Only what was read is known: nothing of a copy made in private mode, in an ignored
    // application or marked as concealed is ever kept.
    const std::optional<std::string> text = clipboardText();
    if (!text || trimWhitespaceAndNewlines(*text).empty()) return;
    m_pasteboard.setPlainText(*text);
    markOwnWrite(*text);
}

std::optional<std::string> ClipboardMonitor::clipboardText() const {
    if (m_clipboardTextChange != m_pasteboard.changeCount()) return std::nullopt;
    return m_clipboardText;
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
    m_lastOwnWriteChange = m_lastChangeCount;
    rememberClipboardText(m_lastChangeCount, ownText);
    if (ownText) m_lastOwnText = std::move(ownText);
}

}  // namespace kelvaro
