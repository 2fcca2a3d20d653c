#include "desktop/wayland/WaylandPasteboard.h"

#include <QMetaObject>

#include <algorithm>
#include <utility>

namespace kelvaro::wayland {

std::unique_ptr<WaylandPasteboard> WaylandPasteboard::create(DataControlWorker::Options options) {
    std::unique_ptr<WaylandPasteboard> pasteboard(new WaylandPasteboard);
    WaylandPasteboard* self = pasteboard.get();
    pasteboard->m_worker = DataControlWorker::start(
        [self](DataControlNotice notice) {
            // Runs on the worker's thread; the notice moves to the main thread whole.
            auto shared = std::make_shared<DataControlNotice>(std::move(notice));
            QMetaObject::invokeMethod(
                &self->m_mainThread, [self, shared] { self->receive(std::move(*shared)); },
                Qt::QueuedConnection);
        },
        options);
    if (!pasteboard->m_worker) return nullptr;
    return pasteboard;
}

WaylandPasteboard::~WaylandPasteboard() = default;

void WaylandPasteboard::receive(DataControlNotice notice) {
    if (notice.kind == DataControlNotice::Kind::ownerChanged) {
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

void WaylandPasteboard::readContent(std::int64_t changeCount, ContentHandler done) {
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
    m_worker->read(change);
}

void WaylandPasteboard::setPlainText(const std::string& text) {
    // The change counts at once, as the caller marks it as its own right after the call; reads
    // still under way are of content this write replaced.
    ++m_changeCount;
    m_currentChange.reset();
    for (PendingRead& read : m_pendingReads) answerEmpty(std::move(read.done));
    m_pendingReads.clear();
    m_worker->own(std::make_shared<const std::string>(text));
}

void WaylandPasteboard::answerEmpty(ContentHandler done) {
    QMetaObject::invokeMethod(
        &m_mainThread, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
}

}  // namespace kelvaro::wayland
