#include "platform/fake/FakeFiles.h"

#include <new>
#include <stdexcept>

namespace kelvaro {

namespace {
std::string key(const std::filesystem::path& p) {
    return p.lexically_normal().string();
}
}  // namespace

std::string FakeFiles::resolved(const std::filesystem::path& path) const {
    const std::string normal = key(path);
    for (const auto& [link, target] : m_links) {
        if (normal == link) return target;
        if (normal.compare(0, link.size() + 1, link + "/") == 0)
            return target + normal.substr(link.size());
    }
    return normal;
}

FileStatus FakeFiles::createDirectories(const std::filesystem::path& dir) {
    for (std::filesystem::path p = dir.lexically_normal(); !p.empty(); p = p.parent_path()) {
        if (m_files.count(resolved(p)))
            return FileStatus::failure(resolved(p) + ": Not a directory");
        m_dirs.insert(resolved(p));
        if (p == p.parent_path()) break;
    }
    return FileStatus::success();
}

bool FakeFiles::exists(const std::filesystem::path& path) const {
    return m_files.count(resolved(path)) > 0 || m_dirs.count(resolved(path)) > 0 ||
           m_specialFiles.count(key(path)) > 0 || m_hugeFiles.count(key(path)) > 0;
}

std::optional<std::string> FakeFiles::read(const std::filesystem::path& path) const {
    if (m_specialFiles.count(key(path)))
        throw std::runtime_error(key(path) + ": an unbounded read of a FIFO or device never ends");
    if (m_hugeFiles.count(key(path))) throw std::bad_alloc();
    if (m_failRead && m_failRead(path)) return std::nullopt;
    auto it = m_files.find(resolved(path));
    if (it == m_files.end()) return std::nullopt;
    std::string bytes;
    bytes.reserve(it->second.size() + kReadPadding);
    bytes = it->second;
    return bytes;
}

Files::BoundedRead FakeFiles::readRegularFile(const std::filesystem::path& path,
                                              std::size_t maxBytes) const {
    if (m_specialFiles.count(key(path))) return {std::nullopt, key(path) + ": not a regular file"};
    const std::string tooLarge = key(path) + ": larger than " + std::to_string(maxBytes) + " bytes";
    if (const auto huge = m_hugeFiles.find(key(path)); huge != m_hugeFiles.end())
        return {std::nullopt, huge->second > maxBytes ? tooLarge : key(path) + ": out of memory"};
    if (m_failRead && m_failRead(path)) return {std::nullopt, key(path) + ": Permission denied"};
    const auto it = m_files.find(key(path));
    if (it == m_files.end()) return {std::nullopt, key(path) + ": No such file or directory"};
    if (it->second.size() > maxBytes) return {std::nullopt, tooLarge};
    return {read(path), {}};
}

FileStatus FakeFiles::writeAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (m_failWrite && m_failWrite(path))
        return FileStatus::failure(resolved(path) + ": Permission denied");
    if (!m_dirs.count(resolved(path.parent_path())))
        return FileStatus::failure(resolved(path) + ": No such file or directory");
    m_files[resolved(path)] = std::string(bytes);
    ++m_writeCount;
    return FileStatus::success();
}

void FakeFiles::writeAtomicallyInBackground(const std::filesystem::path& path, ByteStream stream,
                                            Sync sync, WriteDone done) {
    if (!m_holdBackgroundWrites) {
        Files::writeAtomicallyInBackground(path, std::move(stream), sync, std::move(done));
        return;
    }
    m_heldWrites.push_back({path, std::move(stream), std::move(done)});
}

bool FakeFiles::finishOneBackgroundWrite() {
    if (m_heldWrites.empty()) return false;
    HeldWrite write = std::move(m_heldWrites.front());
    m_heldWrites.pop_front();
    CollectingSink sink;
    write.stream(sink);
    write.stream = nullptr;
    write.done(writeAtomically(write.path, sink.bytes()));
    return true;
}

void FakeFiles::finishBackgroundWrites() {
    // A done may hand over the next write; it is finished too.
    while (finishOneBackgroundWrite()) {
    }
}

FileStatus FakeFiles::createPrivateTemporaryDirectory(std::string_view prefix,
                                                      std::filesystem::path& created) {
    for (int n = 1;; ++n) {
        std::string number = std::to_string(n);
        number.insert(0, number.size() < 6 ? 6 - number.size() : 0, '0');
        const std::filesystem::path candidate =
            temporaryDirectory() / (std::string(prefix) + number);
        if (exists(candidate)) continue;
        if (m_failWrite && m_failWrite(candidate))
            return FileStatus::failure(key(candidate) + ": Permission denied");
        m_dirs.insert(key(candidate));
        created = candidate;
        return FileStatus::success();
    }
}

FileStatus FakeFiles::moveAside(const std::filesystem::path& from,
                                const std::filesystem::path& to) {
    if (m_failMove && m_failMove(from))
        return FileStatus::failure(resolved(from) + ": Permission denied");
    auto it = m_files.find(resolved(from));
    if (it == m_files.end())
        return FileStatus::failure(resolved(from) + ": No such file or directory");
    if (exists(to)) return FileStatus::failure(resolved(to) + ": File exists");
    m_files[resolved(to)] = std::move(it->second);
    m_files.erase(resolved(from));
    return FileStatus::success();
}

void FakeFiles::putSpecialFile(const std::filesystem::path& path) {
    m_specialFiles.insert(key(path));
}

void FakeFiles::putHugeFile(const std::filesystem::path& path, std::uintmax_t size) {
    m_hugeFiles[key(path)] = size;
}

FileStatus FakeFiles::remove(const std::filesystem::path& path) {
    if (m_failRemove && m_failRemove(path))
        return FileStatus::failure(resolved(path) + ": Permission denied");
    if (!m_files.erase(resolved(path)))
        return FileStatus::failure(resolved(path) + ": No such file or directory");
    return FileStatus::success();
}

void FakeFiles::putFile(const std::filesystem::path& path, std::string bytes) {
    createDirectories(path.parent_path());
    m_files[resolved(path)] = std::move(bytes);
}

void FakeFiles::putFolderLink(const std::filesystem::path& link,
                              const std::filesystem::path& target) {
    createDirectories(target);
    createDirectories(link.parent_path());
    m_dirs.erase(key(link));
    m_links[key(link)] = key(target);
}

bool FakeFiles::isOwnFolder(const std::filesystem::path& folder) const {
    return !m_links.count(key(folder)) && m_dirs.count(resolved(folder)) > 0;
}

std::optional<std::string> FakeFiles::readInFolder(const std::filesystem::path& folder,
                                                   const std::string& name) const {
    if (!isOwnFolder(folder) || name.find('/') != std::string::npos) return std::nullopt;
    return read(folder / name);
}

FileStatus FakeFiles::removeInFolder(const std::filesystem::path& folder, const std::string& name) {
    if (!isOwnFolder(folder) || name.find('/') != std::string::npos)
        return FileStatus::failure(key(folder) + ": Too many levels of symbolic links");
    return remove(folder / name);
}

std::optional<std::vector<std::string>> FakeFiles::fileNamesInFolder(
    const std::filesystem::path& folder) const {
    if (!isOwnFolder(folder)) return std::nullopt;
    std::vector<std::string> names;
    const std::string prefix = resolved(folder) + "/";
    for (const auto& [path, bytes] : m_files) {
        if (path.compare(0, prefix.size(), prefix) == 0 &&
            path.find('/', prefix.size()) == std::string::npos)
            names.push_back(path.substr(prefix.size()));
    }
    return names;
}

std::vector<std::string> FakeFiles::filesUnder(const std::filesystem::path& dir) const {
    std::vector<std::string> result;
    const std::string prefix = resolved(dir) + "/";
    for (const auto& [path, bytes] : m_files) {
        if (path.compare(0, prefix.size(), prefix) == 0) result.push_back(path);
    }
    return result;
}

}  // namespace kelvaro
