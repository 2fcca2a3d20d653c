#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "desktop/ClipboardNotice.h"
#include "platform/Pasteboard.h"

namespace kelvaro::wayland {

// The Wayland side of the clipboard through the data-control protocol, on a thread and a
// connection of its own, so that no clipboard owner can ever hold up the main thread. It numbers
// each selection another client sets the moment the compositor announces it; reads a change's
// content only when asked, through pipes, with a deadline for an owner that never writes; and
// offers the text of the application's own writes through data-control sources (the regular and
// the primary selection), serving every reader until another client takes the selection.
// A copy offering the password-manager hint is never read.
class DataControlWorker {
public:
    struct Options {
        // An owner that sends nothing for this long gives no content.
        std::chrono::milliseconds answerTimeout{2000};
        // A reader that takes none of an own write for this long is dropped.
        std::chrono::milliseconds transferTimeout{10000};
    };
    // Called on the worker's thread.
    using NoticeHandler = std::function<void(ClipboardNotice)>;

    // Null when there is no Wayland compositor or it offers no data-control (or no seat).
    static std::unique_ptr<DataControlWorker> start(NoticeHandler onNotice, Options options);
    static std::unique_ptr<DataControlWorker> start(NoticeHandler onNotice) {
        return start(std::move(onNotice), Options{});
    }
    ~DataControlWorker();
    DataControlWorker(const DataControlWorker&) = delete;
    DataControlWorker& operator=(const DataControlWorker&) = delete;

    // Reads the content of the change; a contentRead notice answers. Any thread.
    void read(std::uint64_t change);
    // Makes the text the content of the clipboard and of the primary selection. Any thread.
    void own(std::shared_ptr<const std::string> text);

    // The type only the application's own sources offer, by which their selections are known.
    static constexpr const char* kOwnWriteType = "application/x-kelvaro-own-write";

private:
    class Engine;
    using Request = std::variant<std::uint64_t, std::shared_ptr<const std::string>>;
    explicit DataControlWorker(std::unique_ptr<Engine> engine);
    void post(Request request);
    void run();

    std::unique_ptr<Engine> m_engine;
    std::mutex m_mutex;
    std::deque<Request> m_requests;  // guarded by m_mutex
    std::atomic<bool> m_stopping{false};
    int m_wakeFd = -1;
    std::thread m_thread;
};

}  // namespace kelvaro::wayland
