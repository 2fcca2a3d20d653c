#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <chrono>

#include "app/InstanceService.h"

namespace kelvaro {

// Serves the instance socket on the event loop: accepts connections from this user only (the
// peer's credentials are checked on every connection), reads each request in pieces as they
// arrive without ever blocking, answers it through the service and closes the connection. A
// limited number of connections is served at once; the others wait their turn in the socket's
// queue. A connection that sends more than a message may hold, or sends nothing for idleTimeout
// before its request is whole, is dropped without an answer.
class InstanceServer final : public QObject {
public:
    static constexpr std::chrono::milliseconds kIdleTimeout{3000};

    // Takes ownership of the listening socket.
    InstanceServer(int listeningFd, InstanceService& service,
                   std::chrono::milliseconds idleTimeout = kIdleTimeout);
    ~InstanceServer() override;

private:
    void acceptWaiting();

    int m_fd;
    InstanceService& m_service;
    int m_idleTimeoutMs;
    int m_open = 0;
    QSocketNotifier m_notifier;
};

}  // namespace kelvaro
