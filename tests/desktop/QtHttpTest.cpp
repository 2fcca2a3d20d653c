#include "desktop/QtHttp.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

#include "LoopbackServer.h"
#include "X11TestSupport.h"

namespace kelvaro {
namespace {

using testing_http::LoopbackServer;
using testing_x11::waitUntil;

class QtHttpTest : public testing::Test {
protected:
    std::optional<HttpResponse> fetch(const std::string& url, double timeout = 10,
                                      std::size_t maxBodyBytes = 1 << 20) {
        std::optional<HttpResponse> result;
        bool insideGet = true;
        http.get(url, Seconds(timeout), maxBodyBytes, [&](HttpResponse r) {
            EXPECT_FALSE(insideGet) << "the completion came inside get()";
            result = std::move(r);
        });
        insideGet = false;
        waitUntil([&] { return result.has_value(); });
        return result;
    }
    QtHttp http;
};

TEST_F(QtHttpTest, AnAnswerGivesItsStatusAndBodyWhateverTheStatus) {
    LoopbackServer ok(QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n{\"version\":1}"));
    auto response = fetch(ok.url());
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->transportOk);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "{\"version\":1}");

    LoopbackServer missing(QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
    response = fetch(missing.url());
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->transportOk);
    EXPECT_EQ(response->status, 404);
}

TEST_F(QtHttpTest, NoAnswerInTimeIsATransportFailure) {
    LoopbackServer silent(std::nullopt);
    const auto response = fetch(silent.url(), 0.3);
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->transportOk);
    EXPECT_FALSE(response->error.empty());
}

// A server that sends a byte at a time, never quite done: the whole request has one deadline.
TEST_F(QtHttpTest, ATricklingAnswerIsGivenUpAtTheDeadline) {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    QTimer trickle;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
        QObject::connect(&trickle, &QTimer::timeout, socket, [socket] { socket->write("x"); });
        trickle.start(50);
    });
    QElapsedTimer took;
    took.start();
    const auto response =
        fetch("http://127.0.0.1:" + std::to_string(server.serverPort()) + "/", 0.5);
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->transportOk);
    EXPECT_LT(took.elapsed(), 5000);
}

TEST_F(QtHttpTest, ABodyOverTheLimitIsGivenUp) {
    const QByteArray body(200000, 'b');
    LoopbackServer huge(QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n") + body);
    auto response = fetch(huge.url(), 10, 65536);
    ASSERT_TRUE(response.has_value());
    EXPECT_FALSE(response->transportOk);
    EXPECT_TRUE(response->body.empty());
    response = fetch(huge.url(), 10, 200000);  // just fits
    ASSERT_TRUE(response.has_value());
    EXPECT_TRUE(response->transportOk);
    EXPECT_EQ(response->body.size(), 200000u);
}

TEST_F(QtHttpTest, OnlyWebAddressesAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://example.org/x", "not an address", ""}) {
        const auto response = fetch(url);
        ASSERT_TRUE(response.has_value()) << url;
        EXPECT_FALSE(response->transportOk) << url;
    }
}

}  // namespace
}  // namespace kelvaro
