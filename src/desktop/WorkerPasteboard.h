#pragma once

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/ClipboardNotice.h"
#include "platform/Pasteboard.h"

namespace kelvaro {

// The main thread's side of a clipboard that a worker thread watches and reads (X11's selection,
// Wayland's data-control). Each change another client makes counts the moment the worker tells
// of it, before anything is read; content is read only when asked for and handed over when the
// read ends; own writes count at once and answer the reads still under way with nothing, as
// they replaced what those were reading. Nothing here waits on another client.
class WorkerPasteboard : public Pasteboard {
public:
    std::int64_t changeCount() const override { return m_changeCount; }
    void readContent(std::int64_t changeCount, ContentHandler done) override;
    void setPlainText(const std::string& text) override;
    bool announcesChanges() const override { return true; }

protected:
    // Hands a notice to the main thread. Any thread.
    void deliver(ClipboardNotice notice);

    // The worker's side, called on the main thread; each returns at once.
    virtual void startRead(std::uint64_t change) = 0;
    virtual void startOwning(std::shared_ptr<const std::string> text) = 0;
    // An own write that keeps the content of an owner that went: never over a newer copy that
    // another client made meanwhile. By default an ordinary own write.
    virtual void startKeeping(std::shared_ptr<const std::string> text) {
        startOwning(std::move(text));
    }
    // Answers an owner's request to keep its content; only a worker that is the clipboard
    // manager receives such requests.
    virtual void answerHandOver(std::uint64_t request, bool kept);

private:
    struct PendingRead {
        std::uint64_t change;
        ContentHandler done;
    };

    void receive(ClipboardNotice notice);
    // Runs done with nothing on a later turn of the main thread.
    void answerEmpty(ContentHandler done);

    QObject m_mainThread;  // the receiver of the worker's notices
    std::int64_t m_changeCount = 0;
    // The worker's number of the change that is the clipboard's now; absent after an own write.
    std::optional<std::uint64_t> m_currentChange;
    std::vector<PendingRead> m_pendingReads;
    bool m_keepingLeftContent = false;  // while listeners hear of an owner that went
};

}  // namespace kelvaro
