#include "desktop/WorkerPasteboard.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace kelvaro {

void WorkerPasteboard::deliver(ClipboardNotice notice) {
    // The notice moves to the main thread whole. The receiver goes before the subclass's worker
    // would outlive it: subclasses stop their worker in their own destructor.
    auto shared = std::make_shared<ClipboardNotice>(std::move(notice));
    QMetaObject::invokeMethod(
        &m_mainThread, [this, shared] { receive(std::move(*shared)); }, Qt::QueuedConnection);
}

void WorkerPasteboard::answerHandOver(std::uint64_t, bool) {}

void WorkerPasteboard::receive(ClipboardNotice notice) {
    if (notice.kind == ClipboardNotice::Kind::ownerLeaving) {
        const std::int64_t before = m_changeCount;
        ownerLeaving.emit();
        answerHandOver(notice.change, m_changeCount != before);
        return;
    }
    if (notice.kind == ClipboardNotice::Kind::ownerChanged) {
        if (notice.emptied) {
            // Still the change that went: a listener that knows its content may keep it.
            const std::int64_t before = m_changeCount;
            m_keepingLeftContent = true;
            ownerLeaving.emit();
            m_keepingLeftContent = false;
            if (m_changeCount != before) return;
        }
        ++m_changeCount;
        m_currentChange = notice.change;
        changed.emit();
        return;
    }
    const auto found =
        std::find_if(m_pendingReads.begin(), m_pendingReads.end(),
                     [&](const PendingRead& read) { return read.change == notice.change; });
    // A read answered already: an own write or a second request replaced it meanwhile.
    if (found == m_pendingReads.end()) return;
    ContentHandler done = std::move(found->done);
    m_pendingReads.erase(found);
    done(std::move(notice.content));
}

void WorkerPasteboard::readContent(std::int64_t changeCount, ContentHandler done) {
    if (changeCount != m_changeCount || !m_currentChange) {
        answerEmpty(std::move(done));
        return;
    }
    const std::uint64_t change = *m_currentChange;
    // One read per change: a second request takes over from the first.
    for (auto it = m_pendingReads.begin(); it != m_pendingReads.end(); ++it) {
        if (it->change != change) continue;
        answerEmpty(std::move(it->done));
        m_pendingReads.erase(it);
        break;
    }
    m_pendingReads.push_back({change, std::move(done)});
    startRead(change);
}

void WorkerPasteboard::setPlainText(const std::string& text) {
    // The change counts at once, as the caller marks it as its own right after the call.
    ++m_changeCount;
    m_currentChange.reset();
    for (PendingRead& read : m_pendingReads) answerEmpty(std::move(read.done));
    m_pendingReads.clear();
    auto shared = std::make_shared<const std::string>(text);
    if (m_keepingLeftContent) {
        startKeeping(std::move(shared));
    } else {
        startOwning(std::move(shared));
    }
}

void WorkerPasteboard::answerEmpty(ContentHandler done) {
    QMetaObject::invokeMethod(
        &m_mainThread, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
}

}  // namespace kelvaro
