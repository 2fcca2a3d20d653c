#include "desktop/QtFiles.h"

#include <QMetaObject>

#include <utility>

namespace kelvaro {

QtFiles::~QtFiles() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_writer.joinable()) m_writer.join();
}

void QtFiles::writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                          Sync sync, WriteDone done) {
    auto write = std::make_shared<Write>(Write{path, std::move(stream), sync, std::move(done), {}});
    {
        const std::lock_guard lock(m_mutex);
        m_writes.push_back(std::move(write));
        ++m_unwritten;
    }
    if (!m_writer.joinable()) m_writer = std::thread([this] { runWriter(); });
    m_changed.notify_all();
}

void QtFiles::runWriter() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // The oldest write not yet made; the writes are made in order, so it follows the made ones.
        m_changed.wait(lock, [this] { return m_unwritten > 0 || m_stopping; });
        if (m_unwritten == 0) return;  // stopping, nothing left to write
        const std::shared_ptr<Write> write = m_writes[m_writes.size() - m_unwritten];
        ByteStream stream = std::move(write->stream);
        lock.unlock();
        FileStatus status = writeAtomically(write->path, stream, write->sync);
        stream = nullptr;
        lock.lock();
        write->status = std::move(status);
        --m_unwritten;
        m_changed.notify_all();
        QMetaObject::invokeMethod(
            &m_mainThread, [this] { deliverFinished(); }, Qt::QueuedConnection);
    }
}

void QtFiles::deliverFinished() {
    for (;;) {
        std::shared_ptr<Write> write;
        {
            const std::lock_guard lock(m_mutex);
            if (m_writes.empty() || !m_writes.front()->status) return;
            write = std::move(m_writes.front());
            m_writes.pop_front();
        }
        // A done may hand over another write; the lock is not held while it runs.
        write->done(*write->status);
    }
}

void QtFiles::finishBackgroundWrites() {
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_unwritten == 0; });
    }
    deliverFinished();
}

}  // namespace kelvaro
