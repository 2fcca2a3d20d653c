#include "platform/linux/InstanceChannel.h"

#include "platform/linux/LinuxFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kelvaro {

namespace {

constexpr const char* kFolderName = "kelvaro";

std::string describe(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// Creates the folder 0700 or takes the existing one, after checking through a descriptor that
// follows no link that it is a folder of this user's, and tightens it when it is wider.
std::optional<std::string> ensurePrivateFolder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return describe(folder, errno);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return folder.string() + " is not a folder (a link or a file stands there)";
        return describe(folder, errno);
    }
    struct stat st {};
    std::optional<std::string> error;
    if (::fstat(fd, &st) != 0) {
        error = describe(folder, errno);
    } else if (st.st_uid != ::getuid()) {
        error = folder.string() + " belongs to another user";
    } else if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        error = describe(folder, errno);
    }
    ::close(fd);
    return error;
}

sockaddr_un socketAddress(const std::filesystem::path& path, bool& fits) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    fits = text.size() < sizeof address.sun_path;
    if (fits) std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return address;
}

bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{fd, events, 0};
        const int n = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

}  // namespace

std::variant<InstanceEndpoint, std::string> prepareInstanceEndpoint(
    const std::filesystem::path& dataFolder) {
    if (dataFolder.empty() || !dataFolder.is_absolute())
        return std::string("no folder for the history (set HOME)");
    // The history's folder as the store makes it; a link to a folder of the user's choice is
    // the user's to make, and the lock follows it.
    if (const FileStatus made = LinuxFiles().createDirectories(dataFolder); !made)
        return made.error;
    InstanceEndpoint endpoint;
    endpoint.lockPath = dataFolder / "instance.lock";
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        endpoint.folder = std::filesystem::path(runtime) / kFolderName;
    } else {
        endpoint.folder = "/tmp/" + std::string(kFolderName) + "-" + std::to_string(::getuid());
    }
    endpoint.socketPath = endpoint.folder / "instance.socket";
    if (auto error = ensurePrivateFolder(endpoint.folder)) {
        endpoint.socketError = std::move(*error);
        return endpoint;
    }
    bool fits = false;
    socketAddress(endpoint.socketPath, fits);
    if (!fits)
        endpoint.socketError = endpoint.socketPath.string() + ": the path is too long for a socket";
    return endpoint;
}

std::optional<InstanceLock> InstanceLock::tryAcquire(const InstanceEndpoint& endpoint,
                                                     std::string& error) {
    const int fd =
        ::open(endpoint.lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = describe(endpoint.lockPath, errno);
        return std::nullopt;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) error = describe(endpoint.lockPath, errno);
        ::close(fd);
        return std::nullopt;
    }
    return InstanceLock(fd);
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);
}

// The record is one line, "<kind> <pid>", followed for an instance by its socket's path. It is
// written in one call, so a reader sees it whole, empty (just taken) or the last holder's.
void InstanceLock::announce(InstanceLockHolder::Kind kind,
                            const std::filesystem::path& socketPath) {
    std::string record = kind == InstanceLockHolder::Kind::instance ? "instance " : "command ";
    record += std::to_string(::getpid()) + "\n";
    if (kind == InstanceLockHolder::Kind::instance) record += socketPath.native();
    if (::ftruncate(m_fd, 0) != 0) return;
    (void)!::pwrite(m_fd, record.data(), record.size(), 0);
}

InstanceLockHolder readInstanceLockHolder(const InstanceEndpoint& endpoint) {
    InstanceLockHolder holder;
    const int fd = ::open(endpoint.lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return holder;
    char buffer[4096 + 64];
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    if (n <= 0) return holder;
    const std::string_view record(buffer, static_cast<std::size_t>(n));
    const std::size_t lineEnd = record.find('\n');
    if (lineEnd == std::string_view::npos) return holder;
    const std::string_view line = record.substr(0, lineEnd);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return holder;
    const std::string_view kind = line.substr(0, space);
    const std::string pid(line.substr(space + 1));
    char* end = nullptr;
    const long value = std::strtol(pid.c_str(), &end, 10);
    if (pid.empty() || *end != '\0' || value <= 0) return holder;
    const std::string_view socketPath = record.substr(lineEnd + 1);
    if (kind == "command" && socketPath.empty()) {
        holder.kind = InstanceLockHolder::Kind::command;
    } else if (kind == "instance" && !socketPath.empty() && socketPath.front() == '/') {
        holder.kind = InstanceLockHolder::Kind::instance;
        holder.socketPath = std::string(socketPath);
    } else {
        return holder;
    }
    holder.pid = value;
    return holder;
}

int listenForInstanceRequests(const InstanceEndpoint& endpoint, std::string& error) {
    bool fits = false;
    const sockaddr_un address = socketAddress(endpoint.socketPath, fits);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = describe(endpoint.socketPath, errno);
        return -1;
    }
    ::unlink(endpoint.socketPath.c_str());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        error = describe(endpoint.socketPath, errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int acceptInstanceConnection(int listeningFd) {
    for (;;) {
        const int fd = ::accept4(listeningFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0 || errno != EINTR) return fd;
    }
}

int connectToInstance(const std::filesystem::path& socketPath) {
    bool fits = false;
    const sockaddr_un address = socketAddress(socketPath, fits);
    if (!fits) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0 || !peerIsCurrentUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool peerIsCurrentUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof credentials)
        return false;
    return credentials.uid == ::getuid();
}

std::variant<InstanceReply, std::string> exchangeWithInstance(int fd, const std::string& message,
                                                              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string lost = "the running instance did not answer";
    std::string_view pending = message;
    while (!pending.empty()) {
        if (!waitFor(fd, POLLOUT, deadline)) return lost;
        const ssize_t n = ::send(fd, pending.data(), pending.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return lost + ": " + std::strerror(errno);
        }
        pending.remove_prefix(static_cast<std::size_t>(n));
    }
    InstanceMessageReader reader;
    std::string buffer(std::size_t{1} << 16, '\0');
    while (reader.state() == InstanceMessageReader::State::incomplete) {
        if (!waitFor(fd, POLLIN, deadline)) return lost;
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return lost + ": " + std::strerror(errno);
        }
        if (n == 0) return lost + " (it closed the connection)";
        reader.feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    }
    if (reader.state() == InstanceMessageReader::State::invalid)
        return "the running instance's reply is invalid: " + reader.error();
    auto reply = decodeInstanceReply(reader.header(), reader.takeData());
    if (auto* error = std::get_if<std::string>(&reply))
        return "the running instance's reply is invalid: " + *error;
    return reply;
}

}  // namespace kelvaro
