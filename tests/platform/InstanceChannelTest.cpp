#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/TemporaryFolder.h"
#include "platform/linux/InstanceChannel.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

// Points $XDG_RUNTIME_DIR at a folder of the test's own for the test's length.
class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_saved = old;
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    void TearDown() override {
        if (m_saved) {
            ::setenv("XDG_RUNTIME_DIR", m_saved->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }
    InstanceEndpoint endpoint() {
        auto prepared = prepareInstanceEndpoint(dataFolder());
        if (auto* error = std::get_if<std::string>(&prepared)) ADD_FAILURE() << *error;
        return std::get<InstanceEndpoint>(prepared);
    }
    static unsigned mode(const fs::path& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 0777;
    }

    fs::path dataFolder() const { return data / "share" / "history"; }

    TemporaryFolder runtime;
    TemporaryFolder data;

private:
    std::optional<std::string> m_saved;
};

TEST_F(InstanceChannelTest, TheFoldersArePrivateAndAWiderOneIsTightened) {
    const InstanceEndpoint first = endpoint();
    EXPECT_EQ(first.folder, runtime / "kelvaro");
    EXPECT_EQ(first.lockPath, dataFolder() / "instance.lock");
    EXPECT_EQ(first.socketError, "");
    EXPECT_EQ(mode(dataFolder()), 0700u);
    EXPECT_EQ(mode(first.folder), 0700u);
    ::chmod(first.folder.c_str(), 0755);
    endpoint();
    EXPECT_EQ(mode(first.folder), 0700u);
}

TEST_F(InstanceChannelTest, ALinkOrAFileInThePlaceOfAFolderIsRefused) {
    fs::create_directory(runtime / "elsewhere");
    fs::create_directory_symlink(runtime / "elsewhere", runtime / "kelvaro");
    EXPECT_NE(endpoint().socketError, "");  // no socket, but the lock still tells who owns
    fs::remove(runtime / "kelvaro");
    { std::ofstream(runtime / "kelvaro") << "x"; }
    EXPECT_NE(endpoint().socketError, "");

    fs::remove_all(dataFolder());
    { std::ofstream(dataFolder()) << "x"; }
    EXPECT_TRUE(std::holds_alternative<std::string>(prepareInstanceEndpoint(dataFolder())));
}

TEST_F(InstanceChannelTest, TheLockBelongsToTheHistoryWhateverTheRuntimeFolder) {
    const InstanceEndpoint mine = endpoint();
    TemporaryFolder otherRuntime;  // a command run from cron, ssh or su
    ::setenv("XDG_RUNTIME_DIR", otherRuntime.path().c_str(), 1);
    const InstanceEndpoint theirs = endpoint();
    EXPECT_NE(theirs.socketPath, mine.socketPath);
    std::string error;
    auto held = InstanceLock::tryAcquire(mine, error);
    ASSERT_TRUE(held);
    EXPECT_FALSE(InstanceLock::tryAcquire(theirs, error));
    EXPECT_EQ(error, "");

    EXPECT_EQ(readInstanceLockHolder(theirs).kind, InstanceLockHolder::Kind::unknown);
    held->announce(InstanceLockHolder::Kind::instance, mine.socketPath);
    InstanceLockHolder holder = readInstanceLockHolder(theirs);
    EXPECT_EQ(holder.kind, InstanceLockHolder::Kind::instance);
    EXPECT_EQ(holder.pid, ::getpid());
    EXPECT_EQ(holder.socketPath, mine.socketPath);
    held->announce(InstanceLockHolder::Kind::command);
    holder = readInstanceLockHolder(theirs);
    EXPECT_EQ(holder.kind, InstanceLockHolder::Kind::command);
    EXPECT_EQ(holder.socketPath, fs::path());
}

TEST_F(InstanceChannelTest, AnUnreadableHolderRecordIsUnknown) {
    const InstanceEndpoint e = endpoint();
    for (const char* record : {"", "instance 12\n", "instance 12\nrelative/socket", "command x\n",
                               "command 0\n", "command 12", "daemon 12\n/a", "command 12\n/a"}) {
        { std::ofstream(e.lockPath, std::ios::trunc) << record; }
        EXPECT_EQ(readInstanceLockHolder(e).kind, InstanceLockHolder::Kind::unknown) << record;
    }
}

TEST_F(InstanceChannelTest, OnlyOneHolderOfTheLockAtATime) {
    const InstanceEndpoint e = endpoint();
    std::string error;
    auto first = InstanceLock::tryAcquire(e, error);
    ASSERT_TRUE(first);
    EXPECT_FALSE(InstanceLock::tryAcquire(e, error));
    EXPECT_EQ(error, "");  // held, which is no error
    first.reset();
    EXPECT_TRUE(InstanceLock::tryAcquire(e, error));
}

TEST_F(InstanceChannelTest, ARequestAndItsReplyCrossTheSocket) {
    const InstanceEndpoint e = endpoint();
    EXPECT_EQ(connectToInstance(e.socketPath), -1);  // nobody listens yet
    std::string error;
    const int listening = listenForInstanceRequests(e, error);
    ASSERT_GE(listening, 0) << error;

    InstanceRequest request;
    request.kind = InstanceRequestKind::command;
    request.arguments = {"list"};
    request.input = std::string(300000, 'x');  // more than one socket buffer
    std::string receivedInput;
    std::thread instance([&] {
        int fd = -1;
        while ((fd = acceptInstanceConnection(listening)) < 0) std::this_thread::yield();
        EXPECT_TRUE(peerIsCurrentUser(fd));
        InstanceMessageReader reader;
        char buffer[4096];
        while (reader.state() == InstanceMessageReader::State::incomplete) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                reader.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
            } else if (n == 0) {
                break;
            }
        }
        receivedInput = reader.takeData();
        const std::string reply = encodeInstanceReply({3, "out", "err"});
        ::fcntl(fd, F_SETFL, 0);
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(fd);
    });
    const int fd = connectToInstance(e.socketPath);
    ASSERT_GE(fd, 0);
    auto reply = exchangeWithInstance(fd, encodeInstanceRequest(request), std::chrono::seconds(10));
    instance.join();
    ::close(fd);
    ::close(listening);
    ASSERT_TRUE(std::holds_alternative<InstanceReply>(reply)) << std::get<std::string>(reply);
    EXPECT_EQ(std::get<InstanceReply>(reply).status, 3);
    EXPECT_EQ(std::get<InstanceReply>(reply).output, "out");
    EXPECT_EQ(receivedInput, request.input);
}

TEST_F(InstanceChannelTest, AnInstanceThatNeverAnswersCostsOnlyTheTimeout) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(peerIsCurrentUser(pair[0]));
    auto reply =
        exchangeWithInstance(pair[0], encodeInstanceRequest({}), std::chrono::milliseconds(50));
    ASSERT_TRUE(std::holds_alternative<std::string>(reply));
    EXPECT_EQ(std::get<std::string>(reply), "the running instance did not answer");
    ::close(pair[0]);
    ::close(pair[1]);
}

}  // namespace
}  // namespace kelvaro
