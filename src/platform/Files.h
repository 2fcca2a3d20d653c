#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileView.h"

namespace kelvaro {

// The outcome of a file operation: ok, or a one-line description of what went wrong.
struct FileStatus {
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
    static FileStatus success() { return {}; }
    static FileStatus failure(std::string message) {
        return {message.empty() ? std::string("unknown error") : std::move(message)};
    }
};

// Where a streamed write puts the bytes it makes, in order.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes bytes that stay as they are until it returns. False once writing has failed: making
    // more bytes is then of no use.
    virtual bool write(std::string_view bytes) = 0;
    // As write, for the bytes of a buffer of the stream's own, which the sink may keep and write
    // while the stream makes the next piece. It hands back in `piece` a buffer to fill next, of
    // any size, whose bytes are of no more use.
    virtual bool take(std::string& piece) { return write(piece); }
};

// A sink that keeps everything put into it.
class CollectingSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        m_bytes.append(bytes);
        return true;
    }
    bool take(std::string& piece) override {
        if (m_bytes.empty()) {
            m_bytes.swap(piece);  // the first piece becomes the whole, uncopied
        } else {
            m_bytes.append(piece);
        }
        return true;
    }
    std::string& bytes() { return m_bytes; }

private:
    std::string m_bytes;
};

// The file system as the application uses it. Everything the application writes holds what the
// user copied, so files are created readable by the user alone (0600) and folders likewise
// (0700). writeAtomically either replaces the target whole or leaves it as it was; a reader never
// sees a partly written file.
class Files {
public:
    virtual ~Files() = default;

    // The per-user application-data folder; empty when the platform reports none.
    virtual std::filesystem::path applicationSupportDirectory() const = 0;
    virtual std::filesystem::path temporaryDirectory() const = 0;

    // Creates the folder and any missing parents; an existing folder is fine.
    virtual FileStatus createDirectories(const std::filesystem::path& dir) = 0;
    virtual bool exists(const std::filesystem::path& path) const = 0;
    // The whole file. The string's capacity leaves at least kReadPadding bytes after its end, so
    // that parsers reading ahead in blocks can work on it in place.
    virtual std::optional<std::string> read(const std::filesystem::path& path) const = 0;
    static constexpr std::size_t kReadPadding = 64;
    // The whole file in a view for reading it once; nothing when it cannot be read. A platform
    // may map a large file instead of copying it, which spares it most of the copy's cost; this
    // default reads it.
    virtual std::unique_ptr<FileView> view(const std::filesystem::path& path) const;
    // A file named from outside (one the user picked to import, say), read whole only when it is
    // a regular file of at most maxBytes, with the padding of read(). Anything else (a FIFO, a
    // device, a folder, a larger file) is refused at once, without waiting on it or reading it,
    // and error says why.
    struct BoundedRead {
        std::optional<std::string> bytes;
        std::string error;  // when bytes is empty
    };
    virtual BoundedRead readRegularFile(const std::filesystem::path& path,
                                        std::size_t maxBytes) const = 0;
    virtual FileStatus writeAtomically(const std::filesystem::path& path,
                                       std::string_view bytes) = 0;
    // The same write, made where it holds up nothing: on a thread of the platform's own, which
    // takes the writes in the order they were handed over and lets go of their data there. done
    // gets the outcome on the main thread, from the main queue. A platform without such a thread
    // writes at once and calls done before returning, as this default does.
    using WriteDone = std::function<void(FileStatus)>;
    // Makes the file's bytes on the writer thread, from data that nothing changes any more, and
    // puts them into the sink piece after piece: the main thread neither encodes nor copies them,
    // and the whole file need never be held at once.
    using ByteStream = std::function<void(ByteSink&)>;
    // Whether the write is also flushed to the device before done runs. A file that others will
    // name (an overflow file the history refers to) needs it; a file that only replaces itself
    // is whole after the rename either way, which is all a process killed at any moment needs.
    enum class Sync { none, durable };
    virtual void writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                             Sync sync, WriteDone done);
    // Bytes made already, written durably; they are let go of on the writer thread.
    void writeAtomicallyInBackground(const std::filesystem::path& path,
                                     std::shared_ptr<const std::string> bytes, WriteDone done);
    // Waits for every background write handed over and calls the done of each not yet called,
    // in order, before returning.
    virtual void finishBackgroundWrites() {}
    // Makes a new folder in the temporary folder that only the user can enter, under a name that
    // no one had taken (created exclusively), so that nothing another user prepared there is ever
    // opened. Its name starts with prefix.
    virtual FileStatus createPrivateTemporaryDirectory(std::string_view prefix,
                                                       std::filesystem::path& created) = 0;
    // Moves a file to a new name in the same file system, replacing nothing that exists there.
    virtual FileStatus moveAside(const std::filesystem::path& from,
                                 const std::filesystem::path& to) = 0;
    virtual FileStatus remove(const std::filesystem::path& path) = 0;

    // The files directly in a folder of the application's own, named by file name alone. The
    // folder is opened as a folder without following a link, and the file in it likewise: where
    // the folder or the file is a symbolic link, nothing outside is read, listed or removed
    // through it. isOwnFolder tells whether the folder opens so.
    virtual bool isOwnFolder(const std::filesystem::path& folder) const = 0;
    virtual std::optional<std::string> readInFolder(const std::filesystem::path& folder,
                                                    const std::string& name) const = 0;
    virtual FileStatus removeInFolder(const std::filesystem::path& folder,
                                      const std::string& name) = 0;
    // The names of the regular files in the folder; nothing when it cannot be opened so.
    virtual std::optional<std::vector<std::string>> fileNamesInFolder(
        const std::filesystem::path& folder) const = 0;

    // One diagnostic line to the system log.
    virtual void log(std::string_view line) = 0;
};

// Moves `from` aside to `name`, or to `name-2`, `name-3`... when that is taken, never replacing
// a file; movedTo tells the name used.
FileStatus moveAsideToFreeName(Files& files, const std::filesystem::path& from,
                               const std::filesystem::path& name, std::filesystem::path& movedTo);

}  // namespace kelvaro
