#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/ClipboardNotice.h"
#include "platform/Pasteboard.h"

namespace kelvaro::x11 {

using ClipboardContent = PasteboardContent;

// The X side of the clipboard, on a thread and a connection of its own, so that no clipboard
// owner can ever hold up the main thread. It watches CLIPBOARD's owner (XFixes) and tells of each
// change another client makes at once; it reads a change's content only when asked to; and it
// owns CLIPBOARD and PRIMARY with the text of the application's own writes, serving them (INCR
// for large texts) until another client takes them. It is the session's clipboard manager
// (CLIPBOARD_MANAGER) unless another one runs: an owner that quits asks it to keep the
// clipboard, and at the end a text of its own goes to another manager if there is one.
//
// Reads are asynchronous state machines and every read asked for ends in one contentRead notice:
// an owner that does not answer within answerTimeout (or stalls an INCR transfer that long), a
// copy larger than maximumCopyBytes, a change that a newer one or an own write replaced, give no
// content. A copy offering the password-manager hint has its targets read and nothing else.
class ClipboardWorker {
public:
    struct Options {
        std::chrono::milliseconds answerTimeout{2000};
        // Texts above this size are served in INCR chunks of incrChunkBytes.
        std::size_t incrThresholdBytes = 1u << 20;
        std::size_t incrChunkBytes = 256u << 10;
        // Larger copies are not read: they count as having no content.
        std::size_t maximumCopyBytes = std::size_t{1} << 30;
        // A requestor that takes no chunk for this long is dropped.
        std::chrono::milliseconds transferTimeout{10000};
    };
    // Called on the worker's thread.
    using DeliveryHandler = std::function<void(ClipboardNotice)>;

    // Null when the display cannot be reached or lacks XFixes.
    static std::unique_ptr<ClipboardWorker> start(const char* display, DeliveryHandler onDelivery,
                                                  Options options);
    static std::unique_ptr<ClipboardWorker> start(const char* display, DeliveryHandler onDelivery) {
        return start(display, std::move(onDelivery), Options{});
    }
    // Stops the thread and closes its connection; the selections it owned become unowned.
    ~ClipboardWorker();
    ClipboardWorker(const ClipboardWorker&) = delete;
    ClipboardWorker& operator=(const ClipboardWorker&) = delete;

    // Makes the text the content of CLIPBOARD and PRIMARY. Any thread; returns at once. The text
    // is shared, not copied.
    void own(std::shared_ptr<const std::string> text);
    // Reads the content of the change numbered change, if it is still the clipboard's. Any
    // thread; returns at once.
    void read(std::uint64_t change);
    // Makes the text the content of CLIPBOARD in place of an owner that went, unless another
    // client has taken the clipboard since. Any thread; returns at once.
    void keep(std::shared_ptr<const std::string> text);
    // Answers an owner's request to keep its clipboard: kept when an own write with its content
    // was queued before this call.
    void answerHandOver(std::uint64_t handOver, bool kept);

private:
    class Engine;
    explicit ClipboardWorker(std::unique_ptr<Engine> engine);
    void run();
    // An own write (its text) or a read (of a change), run in the order they were asked for.
    struct Command {
        std::shared_ptr<const std::string> ownText;
        std::uint64_t readChange = 0;
        std::optional<std::pair<std::uint64_t, bool>> handOver;
        bool keep = false;  // ownText keeps the content of an owner that went
    };
    void queue(Command command);

    std::unique_ptr<Engine> m_engine;
    std::mutex m_mutex;
    std::deque<Command> m_commands;  // guarded by m_mutex
    std::atomic<bool> m_stopping{false};
    int m_wakeFd = -1;
    std::thread m_thread;
};

}  // namespace kelvaro::x11
