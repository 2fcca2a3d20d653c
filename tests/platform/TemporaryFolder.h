#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace kelvaro {

// A fresh folder of the test's own under the build tree, removed with everything in it when the
// test ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const std::filesystem::path root = KELVARO_TEST_TEMP_ROOT;
        std::filesystem::create_directories(root);
        std::string pattern = (root / "test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::filesystem::filesystem_error(
                "cannot create a temporary folder", root,
                std::error_code(errno, std::generic_category()));
        m_path = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // Tests make files unreadable on purpose; give the owner back what removal needs.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace kelvaro
