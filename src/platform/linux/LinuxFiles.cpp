#include "platform/linux/LinuxFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace kelvaro {

namespace {

std::string errnoMessage(const std::filesystem::path& path, int error) {
    return path.string() + ": " + std::strerror(error);
}

// Writes all of bytes, retrying short writes and interruptions.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes what a stream puts into it to a file, at once.
class FileSink final : public ByteSink {
public:
    explicit FileSink(int fd) : m_fd(fd) {}
    bool write(std::string_view bytes) override {
        if (m_error == 0 && !writeAll(m_fd, bytes)) m_error = errno;
        return m_error == 0;
    }
    int error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
};

// The whole content of an open file, which this closes; nothing when a read fails, or when
// regularOnly and it is not a regular file.
std::optional<std::string> readAndClose(int fd, bool regularOnly) {
    std::string bytes;
    struct stat st {};
    const bool stated = ::fstat(fd, &st) == 0;
    if (regularOnly && (!stated || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return std::nullopt;
    }
    if (stated && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size) + Files::kReadPadding);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (bytes.capacity() - bytes.size() < Files::kReadPadding)
        bytes.reserve(bytes.size() + Files::kReadPadding);
    return bytes;
}

// A name that stays inside the folder it is looked up in.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

int openOwnFolder(const std::filesystem::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::filesystem::path xdgDirectory(const char* variable, const char* homeRelativeFallback) {
    // Relative values are invalid under the XDG base-directory rules and are ignored.
    if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
    const auto home = homeDirectory();
    if (home.empty()) return {};
    return home / homeRelativeFallback;
}

std::filesystem::path LinuxFiles::applicationSupportDirectory() const {
    return xdgDirectory("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path LinuxFiles::temporaryDirectory() const {
    if (const char* tmp = std::getenv("TMPDIR"); tmp && tmp[0] == '/') return tmp;
    return "/tmp";
}

FileStatus LinuxFiles::createDirectories(const std::filesystem::path& dir) {
    if (dir.empty()) return FileStatus::failure("no folder given");
    std::filesystem::path partial;
    for (const auto& part : dir.lexically_normal()) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        return FileStatus::failure(errnoMessage(partial, errno));
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return FileStatus::failure(errnoMessage(dir, errno));
    if (!S_ISDIR(st.st_mode)) return FileStatus::failure(errnoMessage(dir, ENOTDIR));
    return FileStatus::success();
}

bool LinuxFiles::exists(const std::filesystem::path& path) const {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> LinuxFiles::read(const std::filesystem::path& path) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return readAndClose(fd, false);
}

Files::BoundedRead LinuxFiles::readRegularFile(const std::filesystem::path& path,
                                               std::size_t maxBytes) const {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; a regular file
    // reads the same with it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return {std::nullopt, errnoMessage(path, errno)};
    const auto fail = [&](std::string message) {
        ::close(fd);
        return BoundedRead{std::nullopt, path.string() + ": " + std::move(message)};
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return fail(tooLarge);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size) + kReadPadding);
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) return fail(tooLarge);
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (bytes.capacity() - bytes.size() < kReadPadding) bytes.reserve(bytes.size() + kReadPadding);
    return {std::move(bytes), {}};
}

FileStatus LinuxFiles::writeAtomically(const std::filesystem::path& path, std::string_view bytes) {
    // No fsync: the history is rewritten on every copy, and ext4 and btrfs already flush a file
    // that replaces another by rename.
    return replaceFile(
        path, [bytes](int fd) { return writeAll(fd, bytes) ? 0 : errno; }, Sync::none);
}

FileStatus LinuxFiles::writeDurably(const std::filesystem::path& path, std::string_view bytes) {
    return replaceFile(
        path, [bytes](int fd) { return writeAll(fd, bytes) ? 0 : errno; }, Sync::durable);
}

FileStatus LinuxFiles::writeAtomically(const std::filesystem::path& path, const ByteStream& stream,
                                       Sync sync) {
    return replaceFile(
        path,
        [&stream](int fd) {
            FileSink sink(fd);
            stream(sink);
            return sink.error();
        },
        sync);
}

void LinuxFiles::writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                             Sync sync, WriteDone done) {
    FileStatus status = writeAtomically(path, stream, sync);
    stream = nullptr;
    done(std::move(status));
}

FileStatus LinuxFiles::replaceFile(const std::filesystem::path& path,
                                   const std::function<int(int fd)>& writeContent, Sync sync) {
    // The new content goes to a private temporary file beside the target, which then replaces it
    // by rename: a crash at any point leaves either the old file or the new one, never a part.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0) return FileStatus::failure(errnoMessage(path, errno));
    int error = writeContent(fd);
    if (error == 0 && sync == Sync::durable && ::fdatasync(fd) != 0) error = errno;
    if (error != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return FileStatus::failure(errnoMessage(path, error));
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        return FileStatus::failure(errnoMessage(path, error));
    }
    if (sync == Sync::durable) {
        // The rename itself lives in the folder.
        const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = dir >= 0 && ::fsync(dir) == 0;
        error = errno;
        if (dir >= 0) ::close(dir);
        if (!synced) return FileStatus::failure(errnoMessage(path.parent_path(), error));
    }
    return FileStatus::success();
}

FileStatus LinuxFiles::createPrivateTemporaryDirectory(std::string_view prefix,
                                                       std::filesystem::path& created) {
    const std::filesystem::path folder = temporaryDirectory();
    // $TMPDIR may name a folder nobody has created yet.
    if (const FileStatus status = createDirectories(folder); !status) return status;
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)  // 0700, and never an existing name
        return FileStatus::failure(errnoMessage(pattern, errno));
    created = pattern;
    return FileStatus::success();
}

FileStatus LinuxFiles::moveAside(const std::filesystem::path& from,
                                 const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return FileStatus::success();
    if (errno != EINVAL && errno != ENOSYS) return FileStatus::failure(errnoMessage(from, errno));
    // File systems without RENAME_NOREPLACE: a hard link refuses an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0)
        return FileStatus::failure(errnoMessage(from, errno));
    ::unlink(from.c_str());
    return FileStatus::success();
}

FileStatus LinuxFiles::remove(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return FileStatus::failure(errnoMessage(path, errno));
    return FileStatus::success();
}

bool LinuxFiles::isOwnFolder(const std::filesystem::path& folder) const {
    const int fd = openOwnFolder(folder);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::string> LinuxFiles::readInFolder(const std::filesystem::path& folder,
                                                    const std::string& name) const {
    if (!isPlainFileName(name)) return std::nullopt;
    const int dir = openOwnFolder(folder);
    if (dir < 0) return std::nullopt;
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    ::close(dir);
    if (fd < 0) return std::nullopt;
    return readAndClose(fd, true);
}

FileStatus LinuxFiles::removeInFolder(const std::filesystem::path& folder,
                                      const std::string& name) {
    const std::filesystem::path path = folder / name;
    if (!isPlainFileName(name)) return FileStatus::failure(errnoMessage(path, EINVAL));
    const int dir = openOwnFolder(folder);
    if (dir < 0) return FileStatus::failure(errnoMessage(folder, errno));
    // unlinkat removes a link itself, never what it points to.
    const int result = ::unlinkat(dir, name.c_str(), 0);
    const int error = errno;
    ::close(dir);
    if (result != 0) return FileStatus::failure(errnoMessage(path, error));
    return FileStatus::success();
}

std::optional<std::vector<std::string>> LinuxFiles::fileNamesInFolder(
    const std::filesystem::path& folder) const {
    const int dir = openOwnFolder(folder);
    if (dir < 0) return std::nullopt;
    DIR* stream = ::fdopendir(dir);
    if (!stream) {
        ::close(dir);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (!isPlainFileName(name)) continue;
        struct stat st {};
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names.push_back(name);
    }
    ::closedir(stream);
    return names;
}

void LinuxFiles::log(std::string_view line) {
    std::cerr << line << '\n';
}

}  // namespace kelvaro
