#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Files.h"

namespace kelvaro {

// An in-memory file system that fails on demand, with a log the test can read.
class FakeFiles final : public Files {
public:
    using PathPredicate = std::function<bool(const std::filesystem::path&)>;

    std::filesystem::path applicationSupportDirectory() const override { return m_appSupport; }
    std::filesystem::path temporaryDirectory() const override { return "/tmp"; }

    FileStatus createDirectories(const std::filesystem::path& dir) override;
    bool exists(const std::filesystem::path& path) const override;
    // An unbounded read of a FIFO or device never ends and one of a huge file runs out of
    // memory: the fake throws in both cases, so that a test sees such a read.
    std::optional<std::string> read(const std::filesystem::path& path) const override;
    BoundedRead readRegularFile(const std::filesystem::path& path,
                                std::size_t maxBytes) const override;
    FileStatus writeAtomically(const std::filesystem::path& path, std::string_view bytes) override;
    // At once, unless holdBackgroundWrites: then each waits for finishBackgroundWrites (or
    // finishOneBackgroundWrite), and its bytes are made only then, as on a writer thread.
    using Files::writeAtomicallyInBackground;
    void writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                     Sync sync, WriteDone done) override;
    void finishBackgroundWrites() override;
    // Makes the oldest held write and calls its done; false when none is held.
    bool finishOneBackgroundWrite();
    // /tmp/<prefix>000001, then 000002...; fails when writes under /tmp fail.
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
    void log(std::string_view line) override { m_log.emplace_back(line); }

    // Control side.
    void setApplicationSupportDirectory(std::filesystem::path dir) {
        m_appSupport = std::move(dir);
    }
    void putFile(const std::filesystem::path& path, std::string bytes);
    // Makes a folder a symbolic link to another: paths through it reach the other's files, and
    // the calls that follow no link refuse it.
    void putFolderLink(const std::filesystem::path& link, const std::filesystem::path& target);
    // A FIFO or device at path (something that is no regular file).
    void putSpecialFile(const std::filesystem::path& path);
    // A regular file of that many bytes, too large to hold: only its size is kept.
    void putHugeFile(const std::filesystem::path& path, std::uintmax_t size);
    void failWrites(PathPredicate when) { m_failWrite = std::move(when); }
    void failReads(PathPredicate when) { m_failRead = std::move(when); }
    void failRemovals(PathPredicate when) { m_failRemove = std::move(when); }
    void failMovesAside(PathPredicate when) { m_failMove = std::move(when); }  // by source path
    void holdBackgroundWrites(bool hold) { m_holdBackgroundWrites = hold; }
    std::size_t heldBackgroundWrites() const { return m_heldWrites.size(); }
    void failNothing() { m_failWrite = m_failRead = m_failRemove = m_failMove = nullptr; }

    const std::map<std::string, std::string>& files() const { return m_files; }
    const std::vector<std::string>& logLines() const { return m_log; }
    int writeCount() const { return m_writeCount; }  // successful writes
    std::vector<std::string> filesUnder(const std::filesystem::path& dir) const;

private:
    std::filesystem::path m_appSupport = "/home/user/.local/share";
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_specialFiles;
    std::map<std::string, std::uintmax_t> m_hugeFiles;
    std::set<std::string> m_dirs{"/", "/tmp"};   // the temporary folder always exists
    std::map<std::string, std::string> m_links;  // folder links and their targets
    std::string resolved(const std::filesystem::path& path) const;
    std::vector<std::string> m_log;
    PathPredicate m_failWrite, m_failRead, m_failRemove, m_failMove;
    int m_writeCount = 0;
    struct HeldWrite {
        std::filesystem::path path;
        ByteStream stream;
        WriteDone done;
    };
    bool m_holdBackgroundWrites = false;
    std::deque<HeldWrite> m_heldWrites;
};

}  // namespace kelvaro
