#pragma once

#include <functional>

#include "platform/Files.h"

namespace kelvaro {

// The real file system under the XDG base directories: application data in $XDG_DATA_HOME
// (default ~/.local/share), temporary files in $TMPDIR (default /tmp). Log lines go to
// standard error, where the session's journal collects them.
class LinuxFiles : public Files {
public:
    std::filesystem::path applicationSupportDirectory() const override;
    std::filesystem::path temporaryDirectory() const override;

    FileStatus createDirectories(const std::filesystem::path& dir) override;
    bool exists(const std::filesystem::path& path) const override;
    std::optional<std::string> read(const std::filesystem::path& path) const override;
    // A large regular file is mapped rather than copied (MappedFileView.cpp).
    std::unique_ptr<FileView> view(const std::filesystem::path& path) const override;
    BoundedRead readRegularFile(const std::filesystem::path& path,
                                std::size_t maxBytes) const override;
    FileStatus writeAtomically(const std::filesystem::path& path, std::string_view bytes) override;
    // As writeAtomically, and the content and its name are on the disk when it returns. For a new
    // file that others will name (an overflow file the history refers to): without the sync a
    // crash could keep the history that names it and lose the file's content. Costs a disk flush,
    // so it is for writer threads, not the main thread.
    FileStatus writeDurably(const std::filesystem::path& path, std::string_view bytes);
    // A stream's bytes written atomically as above (durably when asked), each piece as it comes.
    FileStatus writeAtomically(const std::filesystem::path& path, const ByteStream& stream,
                               Sync sync);
    // Writes at once, on the calling thread, and calls done before returning.
    using Files::writeAtomicallyInBackground;
    void writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                     Sync sync, WriteDone done) override;
    FileStatus createPrivateTemporaryDirectory(std::string_view prefix,
                                               std::filesystem::path& created) override;
    FileStatus moveAside(const std::filesystem::path& from,
                         const std::filesystem::path& to) override;
    FileStatus remove(const std::filesystem::path& path) override;
    bool isOwnFolder(const std::filesystem::path& folder) const override;
    std::optional<std::string> readInFolder(const std::filesystem::path& folder,
                                            const std::string& name) const override;
    FileStatus removeInFolder(const std::filesystem::path& folder,
                              const std::string& name) override;
    std::optional<std::vector<std::string>> fileNamesInFolder(
        const std::filesystem::path& folder) const override;
    void log(std::string_view line) override;

private:
    // Writes the content to a temporary file with writeContent (0, or the errno of a failure),
    // then puts it in place.
    FileStatus replaceFile(const std::filesystem::path& path,
                           const std::function<int(int fd)>& writeContent, Sync sync);
};

// The user's home folder: $HOME, else the password database; empty when neither knows.
std::filesystem::path homeDirectory();
// An XDG base directory: the variable when it holds an absolute path, else home + fallback.
std::filesystem::path xdgDirectory(const char* variable, const char* homeRelativeFallback);

}  // namespace kelvaro
