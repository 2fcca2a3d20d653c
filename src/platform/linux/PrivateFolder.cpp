#include "platform/linux/PrivateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvaro {

namespace {

// The history folder holds one folder of overflow files; nothing of the application's lies deeper.
constexpr int kMaxDepth = 2;

bool isAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void tidy(int dirFd, int depth) {
    struct stat st {};
    if (::fstat(dirFd, &st) != 0 || st.st_uid != ::getuid()) return;
    if ((st.st_mode & 077) != 0) ::fchmod(dirFd, 0700);
    DIR* dir = ::fdopendir(::dup(dirFd));
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (st.st_uid != ::getuid()) continue;
        if (S_ISREG(st.st_mode)) {
            if (isInterruptedWriteName(name)) {
                ::unlinkat(dirFd, entry->d_name, 0);
            } else if ((st.st_mode & 077) != 0) {
                const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                if (fd >= 0) {
                    ::fchmod(fd, st.st_mode & 0600);
                    ::close(fd);
                }
            }
        } else if (S_ISDIR(st.st_mode) && depth < kMaxDepth) {
            const int child =
                ::openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                tidy(child, depth + 1);
                ::close(child);
            }
        }
    }
    ::closedir(dir);
}

}  // namespace

bool isInterruptedWriteName(std::string_view name) {
    constexpr std::size_t kSuffix = 7;  // ".XXXXXX"
    if (name.size() < 2 + kSuffix || name.front() != '.') return false;
    const std::string_view suffix = name.substr(name.size() - kSuffix);
    if (suffix.front() != '.') return false;
    for (char c : suffix.substr(1))
        if (!isAlphanumeric(c)) return false;
    return true;
}

void tidyPrivateFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    tidy(fd, 1);
    ::close(fd);
}

}  // namespace kelvaro
