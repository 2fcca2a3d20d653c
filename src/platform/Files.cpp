#include "platform/Files.h"

namespace kelvaro {

namespace {

// A file read into a string of its own.
class ReadFileView final : public FileView {
public:
    explicit ReadFileView(std::string bytes) : m_bytes(std::move(bytes)) {}
    std::string_view bytes() const override { return m_bytes; }

private:
    std::string m_bytes;  // read() leaves kReadPadding bytes of capacity after the end
};

}  // namespace

std::unique_ptr<FileView> Files::view(const std::filesystem::path& path) const {
    std::optional<std::string> bytes = read(path);
    if (!bytes) return nullptr;
    if (bytes->capacity() - bytes->size() < kReadPadding)
        bytes->reserve(bytes->size() + kReadPadding);
    return std::make_unique<ReadFileView>(std::move(*bytes));
}

void Files::writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                        Sync /*sync*/, WriteDone done) {
    FileStatus status;
    {
        CollectingSink sink;
        stream(sink);
        stream = nullptr;
        status = writeAtomically(path, sink.bytes());
    }
    done(status);
}

void Files::writeAtomicallyInBackground(const std::filesystem::path& path,
                                        std::shared_ptr<const std::string> bytes, WriteDone done) {
    writeAtomicallyInBackground(
        path,
        [bytes = std::move(bytes)](ByteSink& sink) mutable {
            (void)sink.write(*bytes);
            bytes.reset();
        },
        Sync::durable, std::move(done));
}

FileStatus moveAsideToFreeName(Files& files, const std::filesystem::path& from,
                               const std::filesystem::path& name, std::filesystem::path& movedTo) {
    constexpr int kMostNamesTried = 1000;
    for (int n = 1; n <= kMostNamesTried; ++n) {
        std::filesystem::path candidate = name;
        if (n > 1) candidate += "-" + std::to_string(n);
        if (files.exists(candidate)) continue;
        const FileStatus status = files.moveAside(from, candidate);
        if (status) {
            movedTo = candidate;
            return status;
        }
        // A name taken between the check and the move is tried past; anything else is a failure.
        if (!files.exists(candidate)) return status;
    }
    return FileStatus::failure("no free name to keep " + from.string() + " aside");
}

}  // namespace kelvaro
