#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <optional>
#include <string>

namespace kelvaro::testing_http {

// A web server on the loopback that gives every request the same answer, or none at all.
class LoopbackServer {
public:
    explicit LoopbackServer(std::optional<QByteArray> answer) {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, answer] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            if (!answer) return;  // keeps the connection open and silent
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, answer] {
                socket->readAll();
                socket->write(*answer);
                socket->disconnectFromHost();
            });
        });
    }
    std::string url(const char* path = "/version.json") const {
        return "http://127.0.0.1:" + std::to_string(m_server.serverPort()) + path;
    }

private:
    QTcpServer m_server;
};

}  // namespace kelvaro::testing_http
