#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "instance/InstanceProtocol.h"

namespace kelvaro {

// Where the one instance per user keeps its lock and its socket.
struct InstanceEndpoint {
    std::filesystem::path folder;
    std::filesystem::path lockPath;
    std::filesystem::path socketPath;
};

// The user's private runtime folder for the instance: "kelvaro" in $XDG_RUNTIME_DIR when that
// holds an absolute path, else /tmp/kelvaro-<uid>. It is created 0700, tightened to 0700 when
// wider, and refused when it is a symbolic link, not a folder, or owned by someone else: another
// user who could plant the socket there could answer in the instance's name.
std::variant<InstanceEndpoint, std::string> prepareInstanceEndpoint();

// The exclusive lock on the endpoint: whoever holds it is the instance, or a command working on
// the files while no instance runs. Released when destroyed (and by the system when the process
// ends, however it ends).
class InstanceLock {
public:
    // The lock, or nothing when another process holds it; error tells why it could not even try.
    static std::optional<InstanceLock> tryAcquire(const InstanceEndpoint& endpoint,
                                                  std::string& error);
    InstanceLock(InstanceLock&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    InstanceLock& operator=(InstanceLock&& other) noexcept {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~InstanceLock();

private:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// The instance's listening socket, non-blocking and close-on-exec, bound at the endpoint's
// socket path (a socket file left by an instance that died is replaced: only the lock holder
// calls this). -1 with error set when it cannot be made.
int listenForInstanceRequests(const InstanceEndpoint& endpoint, std::string& error);

// A connection accepted on the listening socket, non-blocking; -1 when none is waiting.
int acceptInstanceConnection(int listeningFd);

// A blocking connection to the running instance, checked to belong to the same user; -1 when
// no instance listens.
int connectToInstance(const InstanceEndpoint& endpoint);

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsCurrentUser(int fd);

// Sends a request message and waits at most timeout for the whole reply.
std::variant<InstanceReply, std::string> exchangeWithInstance(int fd, const std::string& message,
                                                              std::chrono::milliseconds timeout);

}  // namespace kelvaro
