#include "desktop/app/InstanceServer.h"

#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QTimer>
#include <cerrno>

#include "platform/linux/InstanceChannel.h"

namespace kelvaro {

namespace {

// A request is a few bytes written at once by a process of this user's; one that takes longer
// than this to arrive, or a reply that takes longer to be read, is not worth the descriptor.
constexpr int kRequestDeadlineMs = 30000;
constexpr int kMaxConnections = 32;
// A command that printed the whole history (`list --json`) built its reply in several copies;
// the allocator keeps such freed memory mapped unless asked to give it back.
constexpr std::size_t kLargeMessageBytes = std::size_t{1} << 20;

// One accepted connection: reads a request, writes the reply, then deletes itself.
class Connection final : public QObject {
public:
    Connection(int fd, InstanceService& service, QObject* parent)
        : QObject(parent),
          m_fd(fd),
          m_service(service),
          m_readable(fd, QSocketNotifier::Read),
          m_writable(fd, QSocketNotifier::Write) {
        m_writable.setEnabled(false);
        QObject::connect(&m_readable, &QSocketNotifier::activated, this, [this] { read(); });
        QObject::connect(&m_writable, &QSocketNotifier::activated, this, [this] { write(); });
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, this, [this] { finish(); });
        m_deadline.start(kRequestDeadlineMs);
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
        m_deadline.start(kRequestDeadlineMs);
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
        m_readable.setEnabled(false);
        m_writable.setEnabled(false);
        m_deadline.stop();
        deleteLater();
    }

    int m_fd;
    InstanceService& m_service;
    QSocketNotifier m_readable;
    QSocketNotifier m_writable;
    QTimer m_deadline;
    InstanceMessageReader m_reader;
    std::string m_reply;
    std::size_t m_requestBytes = 0;
    std::size_t m_written = 0;
};

}  // namespace

InstanceServer::InstanceServer(int listeningFd, InstanceService& service)
    : m_fd(listeningFd), m_service(service), m_notifier(listeningFd, QSocketNotifier::Read) {
    QObject::connect(&m_notifier, &QSocketNotifier::activated, this, [this] { acceptWaiting(); });
}

InstanceServer::~InstanceServer() {
    ::close(m_fd);
}

void InstanceServer::acceptWaiting() {
    for (int fd; (fd = acceptInstanceConnection(m_fd)) >= 0;) {
        const auto open = findChildren<Connection*>(Qt::FindDirectChildrenOnly).size();
        if (!peerIsCurrentUser(fd) || open >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        new Connection(fd, m_service, this);
    }
}

}  // namespace kelvaro
