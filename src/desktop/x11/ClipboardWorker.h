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
#include <vector>

namespace kelvaro::x11 {

// What one copy offered, as far as it could be read.
struct ClipboardContent {
    bool concealed = false;              // the owner offered the password-manager hint
    std::vector<std::string> filePaths;  // from text/uri-list, local files only
    std::optional<std::string> text;     // UTF-8
};

// One finished read of the CLIPBOARD selection.
struct ClipboardDelivery {
    ClipboardContent content;
    // The own writes the worker had taken when the read began: a delivery that started before
    // the newest own write is out of date.
    std::uint64_t ownWritesSeen = 0;
    // The content found at start, not a change.
    bool initial = false;
    // A second copy of a large text, made on the worker's thread, so that the main thread's first
    // read of it costs no copying.
    std::optional<std::string> spareText;
};

// The X side of the clipboard, on a thread and a connection of its own, so that no clipboard
// owner can ever hold up the main thread. It watches CLIPBOARD's owner (XFixes); after each change
// made by another client it reads the content there and hands it over; and it owns CLIPBOARD and
// PRIMARY with the text of the application's own writes, serving them (INCR for large texts)
// until another client takes them.
//
// Reads are asynchronous state machines: an owner that does not answer within answerTimeout
// (or stalls an INCR transfer that long) gives no content; a newer change abandons an older read.
// A copy offering the password-manager hint is not read at all.
class ClipboardWorker {
public:
    struct Options {
        std::chrono::milliseconds answerTimeout{2000};
        // Texts above this size are served in INCR chunks of incrChunkBytes.
        std::size_t incrThresholdBytes = 1u << 20;
        std::size_t incrChunkBytes = 256u << 10;
        // Texts above this size are delivered with a spare copy.
        std::size_t spareCopyBytes = 1u << 20;
        // A requestor that takes no chunk for this long is dropped.
        std::chrono::milliseconds transferTimeout{10000};
    };
    // Called on the worker's thread.
    using DeliveryHandler = std::function<void(ClipboardDelivery)>;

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

private:
    class Engine;
    explicit ClipboardWorker(std::unique_ptr<Engine> engine);
    void run();

    std::unique_ptr<Engine> m_engine;
    std::mutex m_mutex;
    std::deque<std::shared_ptr<const std::string>> m_ownTexts;  // guarded by m_mutex
    std::atomic<bool> m_stopping{false};
    int m_wakeFd = -1;
    std::thread m_thread;
};

}  // namespace kelvaro::x11
