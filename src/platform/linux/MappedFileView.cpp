// Large files read once (the history at start) are mapped instead of copied: the pages the system
// already holds for the file are put in place at once, where a copy would first have to get and
// clear fresh memory for every page of it, which is most of what reading tens of megabytes costs.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/linux/LinuxFiles.h"

namespace kelvaro {

namespace {

// Below this a file is read: mapping it would cost more than copying it.
constexpr std::size_t kSmallestMappedFile = std::size_t{1} << 20;

// A mapped file that another program cuts short while it is read raises SIGBUS where its lost
// pages were. For the one view being read, the handler puts zero pages there and notes it: the
// reading goes on over zeros instead of ending the process, and the view then says that it is
// not intact. Anything else goes to the handler that was there before.
std::atomic<char*> g_guardedStart{nullptr};
std::atomic<std::size_t> g_guardedLength{0};
std::atomic<bool> g_guardedFault{false};
std::size_t g_pageSize = 4096;
struct sigaction g_previousAction {};

void onBusError(int signal, siginfo_t* info, void* context) {
    char* const start = g_guardedStart.load();
    auto* const at = static_cast<char*>(info->si_addr);
    if (start && at >= start && at < start + g_guardedLength.load()) {
        char* const page = start + static_cast<std::size_t>(at - start) / g_pageSize * g_pageSize;
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            g_guardedFault.store(true);
            return;
        }
    }
    if ((g_previousAction.sa_flags & SA_SIGINFO) && g_previousAction.sa_sigaction) {
        g_previousAction.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previousAction.sa_handler == SIG_IGN) return;
    if (g_previousAction.sa_handler != SIG_DFL) {
        g_previousAction.sa_handler(signal);
        return;
    }
    // The default action: a fault happens again on return, a signal sent is sent again.
    ::signal(SIGBUS, SIG_DFL);
    if (info->si_code <= 0) ::raise(SIGBUS);
}

class MappedFileView final : public FileView {
public:
    MappedFileView(char* region, std::size_t regionLength, std::size_t size)
        : m_region(region), m_regionLength(regionLength), m_size(size) {
        g_pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        g_guardedFault.store(false);
        g_guardedLength.store(regionLength);
        g_guardedStart.store(region);
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previousAction);
    }
    ~MappedFileView() override {
        ::sigaction(SIGBUS, &g_previousAction, nullptr);
        g_guardedStart.store(nullptr);
        ::munmap(m_region, m_regionLength);
    }
    MappedFileView(const MappedFileView&) = delete;
    MappedFileView& operator=(const MappedFileView&) = delete;

    std::string_view bytes() const override { return {m_region, m_size}; }
    bool intact() const override { return !g_guardedFault.load(); }

private:
    char* m_region;
    std::size_t m_regionLength;
    std::size_t m_size;
};

}  // namespace

std::unique_ptr<FileView> LinuxFiles::view(const std::filesystem::path& path) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    const bool large = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       static_cast<std::uintmax_t>(st.st_size) >= kSmallestMappedFile;
    // One view is guarded at a time; another is read meanwhile.
    if (!large || g_guardedStart.load()) {
        ::close(fd);
        return Files::view(path);
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t regionLength = (size + kReadPadding + page - 1) / page * page;
    // The whole region, the padding after the end included, is reserved as zeros first; the file
    // is then mapped over its start, so that the padding never lies beyond the mapping.
    void* region = ::mmap(nullptr, regionLength, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED) {
        ::close(fd);
        return Files::view(path);
    }
    void* mapped = ::mmap(region, size, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) {
        ::munmap(region, regionLength);
        return Files::view(path);
    }
    return std::make_unique<MappedFileView>(static_cast<char*>(region), regionLength, size);
}

}  // namespace kelvaro
