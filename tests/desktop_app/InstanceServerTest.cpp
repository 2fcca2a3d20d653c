#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <future>
#include <thread>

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
        endpoint = std::get<InstanceEndpoint>(prepareInstanceEndpoint());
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
        const int fd = connectToInstance(endpoint);
        if (fd < 0) return std::string("cannot connect");
        auto reply =
            exchangeWithInstance(fd, encodeInstanceRequest(request), std::chrono::seconds(5));
        ::close(fd);
        return reply;
    }

    TemporaryFolder runtime;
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
        const int greedy = connectToInstance(endpoint);
        const char huge[] = {'\x7f', '\xff', '\xff', '\xff'};
        ::send(greedy, huge, sizeof huge, MSG_NOSIGNAL);
        char byte;
        const ssize_t answered = ::recv(greedy, &byte, 1, 0);
        ::close(greedy);
        // Another connects and sends nothing; a third is answered all the same.
        const int silent = connectToInstance(endpoint);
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

}  // namespace
}  // namespace kelvaro
