#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/linux/LinuxFiles.h"
#include "store/ClipStore.h"

namespace kelvaro {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Everything the store writes holds what the user copied, so it is readable by the user alone.
TEST(FilePermissionsTest, HistoryOverflowAndExportFilesAreTheUsersAlone) {
    std::string root = (std::filesystem::temp_directory_path() / "kelvaro-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    {
        ScopedEnv data("XDG_DATA_HOME", root + "/data");
        ScopedEnv temp("TMPDIR", root);
        FakeScheduler scheduler;
        LinuxFiles files;
        FakeUserDefaults defaults;
        Settings settings(defaults);
        ClipStore store(scheduler, files, settings);
        store.setMaxClipSizeKB(1);
        for (std::string text : {std::string("small"), std::string(5000, 'x')}) {
            ClipItem clip;
            clip.text = std::move(text);
            store.addClip(std::move(clip));
        }
        const ExportResult exported = store.exportHistory();
        ASSERT_TRUE(exported.ok()) << exported.error;

        const std::filesystem::path dataDir = root + "/data/com.KEL.Kelvaro";
        EXPECT_EQ(modeOf(dataDir), 0700u);
        EXPECT_EQ(modeOf(dataDir / "overflow"), 0700u);
        EXPECT_EQ(modeOf(store.fileURL()), 0600u);
        EXPECT_EQ(modeOf(*store.clips()[0].overflowPath), 0600u);
        EXPECT_EQ(modeOf(*exported.location), 0600u);
        EXPECT_EQ(modeOf(exported.location->parent_path()), 0700u);
        EXPECT_EQ(store.clipFullText(store.clips()[0]), std::string(5000, 'x'));
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace kelvaro
