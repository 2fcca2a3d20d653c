#pragma once

#include <QObject>
#include <QSocketNotifier>

#include "app/InstanceService.h"

namespace kelvaro {

// Serves the instance socket on the event loop: accepts connections from this user only (the
// peer's credentials are checked on every connection), reads each request in pieces as they
// arrive without ever blocking, answers it through the service and closes the connection. A
// connection that sends more than a message may hold, or stalls before it has sent one, is
// dropped without an answer.
class InstanceServer final : public QObject {
public:
    // Takes ownership of the listening socket.
    InstanceServer(int listeningFd, InstanceService& service);
    ~InstanceServer() override;

private:
    void acceptWaiting();

    int m_fd;
    InstanceService& m_service;
    QSocketNotifier m_notifier;
};

}  // namespace kelvaro
