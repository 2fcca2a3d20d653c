#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "instance/InstanceProtocol.h"

namespace kelvaro {

// Where the one instance of a history keeps its lock and its socket. The lock lies beside the
// history, so every process working on that history meets it whatever its environment; the socket
// lies in the private runtime folder of the process that listens, and the lock records where.
struct InstanceEndpoint {
    std::filesystem::path lockPath;
    std::filesystem::path folder;      // this process's runtime folder
    std::filesystem::path socketPath;  // where this process would listen
    std::string socketError;           // why it cannot listen there; empty when it can
};

// The endpoint of the history in dataFolder: the lock file there (the folder is created 0700 when
// missing, and refused when it is not a folder), and the socket in
// "kelvaro" in $XDG_RUNTIME_DIR when that holds an absolute path, else /tmp/kelvaro-<uid>. The
// runtime folder is created 0700, tightened to 0700 when wider, and refused (socketError) when
// it is a symbolic link, not a folder, or owned by someone else: another user who could plant
// the socket there could answer in the instance's name.
std::variant<InstanceEndpoint, std::string> prepareInstanceEndpoint(
    const std::filesystem::path& dataFolder);

// Who holds the lock, as the holder wrote it into the lock file.
struct InstanceLockHolder {
    enum class Kind {
        unknown,   // not written yet (the holder has only just taken it), or nobody
        command,   // a command working on the files while no instance runs
        instance,  // the running application, listening on socketPath
    };
    Kind kind = Kind::unknown;
    long pid = 0;
    std::filesystem::path socketPath;
};

// The exclusive lock on the history: whoever holds it is the instance, or a command working on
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

    // Records this process as the holder, for the processes that find the lock taken.
    void announce(InstanceLockHolder::Kind kind, const std::filesystem::path& socketPath = {});

private:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// The holder recorded in the endpoint's lock file (unknown when it cannot be read).
InstanceLockHolder readInstanceLockHolder(const InstanceEndpoint& endpoint);

// The instance's listening socket, non-blocking and close-on-exec, bound at the endpoint's
// socket path (a socket file left by an instance that died is replaced: only the lock holder
// calls this). -1 with error set when it cannot be made.
int listenForInstanceRequests(const InstanceEndpoint& endpoint, std::string& error);

// A connection accepted on the listening socket, non-blocking; -1 when none is waiting.
int acceptInstanceConnection(int listeningFd);

// A blocking connection to the instance listening at socketPath, checked to belong to the same
// user; -1 when no instance listens there.
int connectToInstance(const std::filesystem::path& socketPath);

// Whether the process at the other end of a connected local socket runs as this user.
bool peerIsCurrentUser(int fd);

// Sends a request message and waits at most timeout for the whole reply.
std::variant<InstanceReply, std::string> exchangeWithInstance(int fd, const std::string& message,
                                                              std::chrono::milliseconds timeout);

}  // namespace kelvaro
