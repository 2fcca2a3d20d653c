#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <future>
#include <thread>
#include <vector>

#include "app/InstanceService.h"
#include "desktop/app/InstanceServer.h"
#include "platform/TemporaryFolder.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/linux/InstanceChannel.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {
namespace {

class CountingHost final : public InstanceHost {
public:
    CountingHost(Scheduler& scheduler, Files& files, UserDefaults& defaults)
        : m_settings(defaults), m_store(scheduler, files, m_settings) {}
    void openPanel() override { ++opened; }
    void togglePanel() override { ++toggled; }
    bool isPrivateModeEnabled() const override { return false; }
    void setPrivateModeEnabled(bool) override {}
    ClipStore& store() override { return m_store; }

    int opened = 0;
    int toggled = 0;

private:
    Settings m_settings;
    ClipStore m_store;
};

// The instance's server on a real socket in a folder of the test's own, its event loop run by
// the test while clients on other threads talk to it.
class InstanceServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        endpoint = std::get<InstanceEndpoint>(prepareInstanceEndpoint(data / "history"));
        std::string error;
        const int fd = listenForInstanceRequests(endpoint, error);
        ASSERT_GE(fd, 0) << error;
        server = std::make_unique<InstanceServer>(fd, service);
    }

    // Runs the event loop until the client's work is done.
    template <typename T>
    T serveUntil(std::future<T>& done) {
        QElapsedTimer waited;
        waited.start();
        while (done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (waited.elapsed() > 10000) ADD_FAILURE() << "the client never finished";
        }
        return done.get();
    }

    std::variant<InstanceReply, std::string> ask(const InstanceRequest& request) {
        const int fd = connectToInstance(endpoint.socketPath);
        if (fd < 0) return std::string("cannot connect");
        auto reply =
            exchangeWithInstance(fd, encodeInstanceRequest(request), std::chrono::seconds(5));
        ::close(fd);
        return reply;
    }

    TemporaryFolder runtime;
    TemporaryFolder data;
    InstanceEndpoint endpoint;
    FakeFiles files;
    FakeUserDefaults defaults;
    FakeScheduler scheduler;
    CountingHost host{scheduler, files, defaults};
    InstanceService service{host, files, defaults, scheduler};
    std::unique_ptr<InstanceServer> server;
};

TEST_F(InstanceServerTest, AnswersRequestsThroughTheEventLoop) {
    auto done = std::async(std::launch::async, [&] {
        InstanceRequest add;
        add.kind = InstanceRequestKind::command;
        add.arguments = {"add"};
        add.input = std::string(1 << 20, 'x');  // more than a socket buffer holds
        auto added = ask(add);
        InstanceRequest toggle;
        toggle.kind = InstanceRequestKind::togglePanel;
        ask(toggle);
        return added;
    });
    auto reply = serveUntil(done);
    ASSERT_TRUE(std::holds_alternative<InstanceReply>(reply)) << std::get<std::string>(reply);
    EXPECT_EQ(std::get<InstanceReply>(reply).status, 0) << std::get<InstanceReply>(reply).errors;
    ASSERT_EQ(host.store().clips().size(), 1u);
    EXPECT_EQ(host.store().clipFullText(host.store().clips()[0]).size(), std::size_t{1} << 20);
    EXPECT_EQ(host.toggled, 1);
}

TEST_F(InstanceServerTest, AnOversizedOrStalledRequestCostsOtherClientsNothing) {
    auto done = std::async(std::launch::async, [&] {
        // One client announces a header far over the cap: it is dropped without an answer.
        const int greedy = connectToInstance(endpoint.socketPath);
        const char huge[] = {'\x7f', '\xff', '\xff', '\xff'};
        ::send(greedy, huge, sizeof huge, MSG_NOSIGNAL);
        char byte;
        const ssize_t answered = ::recv(greedy, &byte, 1, 0);
        ::close(greedy);
        // Another connects and sends nothing; a third is answered all the same.
        const int silent = connectToInstance(endpoint.socketPath);
        InstanceRequest open;
        open.kind = InstanceRequestKind::openPanel;
        auto reply = ask(open);
        ::close(silent);
        return std::make_pair(answered, std::holds_alternative<InstanceReply>(reply));
    });
    const auto [answered, thirdAnswered] = serveUntil(done);
    EXPECT_EQ(answered, 0);  // closed, nothing sent
    EXPECT_TRUE(thirdAnswered);
    EXPECT_EQ(host.opened, 1);
    EXPECT_TRUE(host.store().clips().empty());
}

TEST_F(InstanceServerTest, IdleConnectionsAndAFloodOfCommandsLockNoCommandOut) {
    // A server whose idle callers give way quickly, so the test need not wait seconds.
    server.reset();
    std::string error;
    const int fd = listenForInstanceRequests(endpoint, error);
    ASSERT_GE(fd, 0) << error;
    server = std::make_unique<InstanceServer>(fd, service, std::chrono::milliseconds(200));

    constexpr int kIdle = 40;
    constexpr int kCommands = 200;
    auto done = std::async(std::launch::async, [&] {
        std::vector<int> idle;
        for (int i = 0; i < kIdle; ++i) idle.push_back(connectToInstance(endpoint.socketPath));
        std::vector<std::future<bool>> commands;
        for (int i = 0; i < kCommands; ++i) {
            commands.push_back(std::async(std::launch::async, [&, i] {
                InstanceRequest add;
                add.kind = InstanceRequestKind::command;
                add.arguments = {"add", "clip " + std::to_string(i)};
                const auto reply = ask(add);
                return std::holds_alternative<InstanceReply>(reply) &&
                       std::get<InstanceReply>(reply).status == 0;
            }));
        }
        int answered = 0;
        for (auto& command : commands) answered += command.get() ? 1 : 0;
        // Every idle caller was dropped without an answer.
        int dropped = 0;
        for (const int idleFd : idle) {
            char byte;
            dropped += idleFd >= 0 && ::recv(idleFd, &byte, 1, 0) == 0 ? 1 : 0;
            ::close(idleFd);
        }
        return std::make_pair(answered, dropped);
    });
    const auto [answered, dropped] = serveUntil(done);
    EXPECT_EQ(answered, kCommands);
    EXPECT_EQ(dropped, kIdle);
    EXPECT_EQ(host.store().clips().size(), std::size_t{kCommands});
}

}  // namespace
}  // namespace kelvaro
