#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/linux/LinuxFiles.h"

namespace kelvaro {

// The Linux file system with a writer thread of its own for background writes: it makes them one
// after the other in the order handed over, and their outcomes reach the main thread through the
// Qt event loop, in the same order. Created, used and destroyed on the main thread, after the
// application object; destroying it waits for the writes under way, whose done then never runs.
class QtFiles final : public LinuxFiles {
public:
    QtFiles() = default;
    ~QtFiles() override;
    QtFiles(const QtFiles&) = delete;
    QtFiles& operator=(const QtFiles&) = delete;

    using Files::writeAtomicallyInBackground;
    void writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                     Sync sync, WriteDone done) override;
    void finishBackgroundWrites() override;

private:
    struct Write {
        std::filesystem::path path;
        ByteStream stream;  // run and let go of on the writer thread
        Sync sync;
        WriteDone done;                    // touched on the main thread only
        std::optional<FileStatus> status;  // set by the writer thread
    };

    void runWriter();
    // Calls the done of the finished writes at the front, in order.
    void deliverFinished();

    QObject m_mainThread;  // where the writer's news is delivered
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Write>> m_writes;  // guarded by m_mutex, oldest first
    std::size_t m_unwritten = 0;                  // guarded by m_mutex: the writes not yet made
    bool m_stopping = false;                      // guarded by m_mutex
    std::thread m_writer;                         // started with the first background write
};

}  // namespace kelvaro
