#include "desktop/app/InstanceServer.h"

#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <functional>

#include "platform/linux/InstanceChannel.h"

namespace kelvaro {

namespace {

// A request is written at once by a process of this user's: a connection that sends nothing for
// a few seconds before its request is whole is idle and gives its place to the next one. A reply
// that takes longer than this to be read is not worth the descriptor.
constexpr int kReplyDeadlineMs = 30000;
// Connections served at once; the rest wait their turn in the listening socket's queue.
constexpr int kMaxConnections = 32;
// A command that printed the whole history (`list --json`) built its reply in several copies;
// the allocator keeps such freed memory mapped unless asked to give it back.
constexpr std::size_t kLargeMessageBytes = std::size_t{1} << 20;

// One accepted connection: reads a request, writes the reply, then deletes itself.
class Connection final : public QObject {
public:
    Connection(int fd, InstanceService& service, int idleTimeoutMs, QObject* parent)
        : QObject(parent),
          m_fd(fd),
          m_idleTimeoutMs(idleTimeoutMs),
          m_service(service),
          m_readable(fd, QSocketNotifier::Read),
          m_writable(fd, QSocketNotifier::Write) {
        m_writable.setEnabled(false);
        QObject::connect(&m_readable, &QSocketNotifier::activated, this, [this] { read(); });
        QObject::connect(&m_writable, &QSocketNotifier::activated, this, [this] { write(); });
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, this, [this] { finish(); });
        m_deadline.start(m_idleTimeoutMs);
    }
    ~Connection() override {
        ::close(m_fd);
        if (m_reply.size() + m_requestBytes >= kLargeMessageBytes) {
            m_reply = {};
            ::malloc_trim(0);
        }
    }

private:
    void read() {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) return finish();  // closed before the request was whole
            m_deadline.start(m_idleTimeoutMs);
            const std::string_view bytes(buffer, static_cast<std::size_t>(n));
            // Anything after the one request a connection carries is not read.
            if (m_reader.feed(bytes) < bytes.size() ||
                m_reader.state() != InstanceMessageReader::State::incomplete)
                break;
        }
        if (m_reader.state() == InstanceMessageReader::State::invalid) return finish();
        if (m_reader.state() != InstanceMessageReader::State::complete) return;
        m_readable.setEnabled(false);
        std::string data = m_reader.takeData();
        m_requestBytes = data.size();
        // A command that changed the history is answered once the change is in the file.
        m_service.answerMessage(m_reader.header(), std::move(data),
                                [self = QPointer<Connection>(this)](std::string reply) {
                                    if (self) self->replyReady(std::move(reply));
                                });
    }

    void replyReady(std::string reply) {
        m_reply = std::move(reply);
        // A caller that stops reading its reply gets as long as one that is slow to send.
        m_deadline.start(kReplyDeadlineMs);
        write();
    }

    void write() {
        while (m_written < m_reply.size()) {
            const ssize_t n = ::send(m_fd, m_reply.data() + m_written, m_reply.size() - m_written,
                                     MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                m_writable.setEnabled(true);
                return;
            }
            if (n < 0) break;  // the caller went away
            m_written += static_cast<std::size_t>(n);
        }
        finish();
    }

    void finish() {
        if (m_finished) return;
        m_finished = true;
        m_readable.setEnabled(false);
        m_writable.setEnabled(false);
        m_deadline.stop();
        deleteLater();
        finished();
    }

public:
    std::function<void()> finished;

private:
    int m_fd;
    int m_idleTimeoutMs;
    InstanceService& m_service;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    QTimer m_deadline;
    InstanceMessageReader m_reader;
    std::string m_reply;
    std::size_t m_requestBytes = 0;
    std::size_t m_written = 0;
    bool m_finished = false;
};

}  // namespace

InstanceServer::InstanceServer(int listeningFd, InstanceService& service,
                               std::chrono::milliseconds idleTimeout)
    : m_fd(listeningFd),
      m_service(service),
      m_idleTimeoutMs(static_cast<int>(idleTimeout.count())),
      m_notifier(listeningFd, QSocketNotifier::Read) {
    QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
}

InstanceServer::~InstanceServer() {
    ::close(m_fd);
}

void InstanceServer::acceptWaiting() {
    while (m_open < kMaxConnections) {
        const int fd = acceptInstanceConnection(m_fd);
        if (fd < 0) break;
        if (!peerIsCurrentUser(fd)) {
            ::close(fd);
            continue;
        }
        auto* connection = new Connection(fd, m_service, m_idleTimeoutMs, this);
        ++m_open;
        connection->finished = [this] {
            --m_open;
            m_notifier.setEnabled(true);
        };
    }
    // With every place taken, the next callers wait in the socket's queue until one is free.
    m_notifier.setEnabled(m_open < kMaxConnections);
}

}  // namespace kelvaro
