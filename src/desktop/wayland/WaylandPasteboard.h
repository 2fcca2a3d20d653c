#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/wayland/DataControlWorker.h"
#include "platform/Pasteboard.h"

namespace kelvaro::wayland {

// The Wayland clipboard as the general pasteboard, through data-control. The worker tells of
// each selection another client sets as the compositor announces it: the change count moves
// then, before anything is read. Content is read by the worker only when asked for, and handed
// to the main thread when the read ends; nothing here waits on another client. Own writes count
// as changes at once and replace whatever read was still under way.
class WaylandPasteboard final : public Pasteboard {
public:
    // Null when the compositor offers no data-control.
    static std::unique_ptr<WaylandPasteboard> create(DataControlWorker::Options options = {});
    ~WaylandPasteboard() override;

    std::int64_t changeCount() const override { return m_changeCount; }
    void readContent(std::int64_t changeCount, ContentHandler done) override;
    void setPlainText(const std::string& text) override;
    bool announcesChanges() const override { return true; }

private:
    struct PendingRead {
        std::uint64_t change;
        ContentHandler done;
    };

    WaylandPasteboard() = default;
    void receive(DataControlNotice notice);
    // Runs done with nothing on a later turn of the main thread.
    void answerEmpty(ContentHandler done);

    QObject m_mainThread;  // the receiver of the worker's notices
    std::int64_t m_changeCount = 0;
    // The worker's number of the change that is the clipboard's now; absent after an own write.
    std::optional<std::uint64_t> m_currentChange;
    std::vector<PendingRead> m_pendingReads;
    std::unique_ptr<DataControlWorker> m_worker;  // declared last: stopped before the rest goes
};

}  // namespace kelvaro::wayland
