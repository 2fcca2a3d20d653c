#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "app/HistoryCommands.h"
#include "app/InstanceClient.h"
#include "platform/TemporaryFolder.h"

namespace kelvaro {
namespace {

using Args = std::vector<std::string>;

TEST(InstanceClientTest, CommandLinesBecomeTheirRequestsOrAUsageLine) {
    struct Case {
        Args args;
        std::optional<InstanceRequestKind> kind;  // none: a usage error
        Args arguments;
    };
    const std::vector<Case> cases{
        {{"toggle"}, InstanceRequestKind::togglePanel, {}},
        {{"toggle", "now"}, std::nullopt, {}},
        {{"private"}, InstanceRequestKind::privateMode, {}},
        {{"private", "on"}, InstanceRequestKind::privateMode, {"on"}},
        {{"private", "off"}, InstanceRequestKind::privateMode, {"off"}},
        {{"private", "yes"}, std::nullopt, {}},
        {{"private", "on", "off"}, std::nullopt, {}},
        {{"rename", "1", "a name"}, InstanceRequestKind::command, {"rename", "1", "a name"}},
    };
    for (const Case& c : cases) {
        const auto built = instanceRequestFor(c.args, "/home/user");
        const auto* request = std::get_if<InstanceRequest>(&built);
        ASSERT_EQ(request != nullptr, c.kind.has_value()) << c.args[0];
        if (!request) continue;
        EXPECT_EQ(request->kind, *c.kind);
        EXPECT_EQ(request->arguments, c.arguments);
        EXPECT_EQ(request->workingDirectory,
                  *c.kind == InstanceRequestKind::command ? "/home/user" : "");
    }
}

TEST(InstanceClientTest, OnlyHistoryAndSettingsCommandsRunInsideTheInstance) {
    for (const char* name : {"add", "list", "show", "pin", "rename", "delete", "clear", "export",
                             "import", "defaults"})
        EXPECT_TRUE(runsInsideInstance(name)) << name;
    for (const char* name : {"help", "--help", "toggle", "private", "bogus"})
        EXPECT_FALSE(runsInsideInstance(name)) << name;
    EXPECT_TRUE(isApplicationCommand("toggle"));
    EXPECT_TRUE(isApplicationCommand("private"));
}

TEST(InstanceClientTest, OnlyAnAddWithoutTextOrFilesReadsStandardInput) {
    struct Case {
        const char* name;
        Args args;
        bool reads;
    };
    for (const Case& c : {Case{"add", {}, true}, Case{"add", {"--app", "Editor"}, true},
                          Case{"add", {"text"}, false}, Case{"add", {"--file", "/a"}, false},
                          Case{"add", {"--bogus"}, false}, Case{"list", {}, false}}) {
        EXPECT_EQ(historyCommandReadsInput(c.name, c.args), c.reads)
            << c.name << " " << c.args.size();
    }
}

// The history's folder and two runtime folders: the session's, where the instance listens, and
// another, as a command run from cron, ssh or su has.
class InstanceContactTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_saved = old;
    }
    void TearDown() override {
        if (m_saved) {
            ::setenv("XDG_RUNTIME_DIR", m_saved->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }
    InstanceEndpoint endpointIn(const TemporaryFolder& runtime) {
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        auto prepared = prepareInstanceEndpoint(data / "history");
        if (auto* error = std::get_if<std::string>(&prepared)) ADD_FAILURE() << *error;
        return std::get<InstanceEndpoint>(prepared);
    }

    TemporaryFolder data;
    TemporaryFolder session;
    TemporaryFolder elsewhere;

private:
    std::optional<std::string> m_saved;
};

TEST_F(InstanceContactTest, ACommandWithAnotherRuntimeFolderReachesTheInstance) {
    const InstanceEndpoint instance = endpointIn(session);
    std::string error;
    auto lock = InstanceLock::tryAcquire(instance, error);
    ASSERT_TRUE(lock) << error;
    const int listening = listenForInstanceRequests(instance, error);
    ASSERT_GE(listening, 0) << error;
    lock->announce(InstanceLockHolder::Kind::instance, instance.socketPath);
    std::thread server([&] {
        int fd;
        while ((fd = acceptInstanceConnection(listening)) < 0) std::this_thread::yield();
        ::fcntl(fd, F_SETFL, 0);
        // The request is read first, as the instance does: a connection closed before the
        // command has sent it would break the command's send, not answer it.
        InstanceMessageReader request;
        char bytes[4096];
        ssize_t n;
        while (request.state() == InstanceMessageReader::State::incomplete &&
               (n = ::recv(fd, bytes, sizeof bytes, 0)) > 0)
            request.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
        const std::string reply = encodeInstanceReply({0, "answered\n", ""});
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    });

    const InstanceEndpoint command = endpointIn(elsewhere);
    const InstanceContact contact =
        contactInstance(command, InstanceRequest{}, std::chrono::seconds(10));
    server.join();
    ::close(listening);
    EXPECT_FALSE(contact.lock);  // it never works on the files behind the instance
    ASSERT_TRUE(contact.reply) << contact.error;
    EXPECT_EQ(contact.reply->output, "answered\n");
}

TEST_F(InstanceContactTest, AHolderThatCannotBeReachedIsNamedForWhatItIs) {
    const InstanceEndpoint e = endpointIn(session);
    const InstancePatience brief{std::chrono::milliseconds(50), std::chrono::milliseconds(200)};
    struct Case {
        std::optional<InstanceLockHolder::Kind> announced;
        std::string said;
    };
    for (const Case& c : {Case{std::nullopt, "has not said what it is"},
                          Case{InstanceLockHolder::Kind::command, "other kelvaro commands kept"},
                          Case{InstanceLockHolder::Kind::instance, "does not answer on"}}) {
        std::string error;
        auto held = InstanceLock::tryAcquire(e, error);
        ASSERT_TRUE(held) << error;
        if (c.announced) held->announce(*c.announced, e.socketPath);  // nobody listens there
        const InstanceContact contact =
            contactInstance(e, InstanceRequest{}, std::chrono::seconds(1), brief);
        EXPECT_FALSE(contact.lock);
        EXPECT_FALSE(contact.reply);
        EXPECT_NE(contact.error.find(c.said), std::string::npos) << contact.error;
    }
}

TEST_F(InstanceContactTest, ACommandWaitsItsTurnBehindAnotherCommand) {
    const InstanceEndpoint e = endpointIn(session);
    std::string error;
    auto held = InstanceLock::tryAcquire(e, error);
    ASSERT_TRUE(held) << error;
    held->announce(InstanceLockHolder::Kind::command);
    // The other command works for longer than a silent holder is given.
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held.reset();
    });
    const InstanceContact contact =
        contactInstance(e, InstanceRequest{}, std::chrono::seconds(1),
                        InstancePatience{std::chrono::milliseconds(50), std::chrono::seconds(30)});
    other.join();
    EXPECT_TRUE(contact.lock) << contact.error;
    EXPECT_EQ(readInstanceLockHolder(e).kind, InstanceLockHolder::Kind::command);
}

}  // namespace
}  // namespace kelvaro
