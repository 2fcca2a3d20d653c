#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/TemporaryFolder.h"
#include "platform/linux/PrivateFolder.h"

namespace kelvaro {
namespace {

namespace fs = std::filesystem;

unsigned modeOf(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 0777;
}

void write(const fs::path& path, unsigned mode) {
    std::ofstream(path) << "bytes";
    ::chmod(path.c_str(), mode);
}

TEST(PrivateFolderTest, RecognisesTheTemporaryNamesOfInterruptedWrites) {
    struct Case {
        const char* name;
        bool temporary;
    };
    for (const Case& c : {Case{".clips.json.a1B2c3", true}, Case{".defaults.json.XXXXXX", true},
                          Case{"clips.json", false}, Case{".clips.json", false},
                          Case{"clips.json.a1B2c3", false}, Case{".clips.json.a1B2c", false},
                          Case{".clips.json.a1-2c3", false}, Case{"..ABCDEF", false}}) {
        EXPECT_EQ(isInterruptedWriteName(c.name), c.temporary) << c.name;
    }
}

TEST(PrivateFolderTest, TightensWhatIsWiderAndRemovesLeftoversButFollowsNoLink) {
    TemporaryFolder root;
    const fs::path data = root / "data";
    fs::create_directories(data / "overflow");
    ::chmod(data.c_str(), 0755);
    ::chmod((data / "overflow").c_str(), 0775);
    write(data / "clips.json", 0644);
    write(data / "overflow" / "A.txt", 0666);
    write(data / ".clips.json.Q1w2E3", 0600);
    write(data / "private.json", 0600);
    write(root / "outside.txt", 0644);
    fs::create_symlink(root / "outside.txt", data / "link.txt");

    tidyPrivateFolder(data);

    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(data / "overflow"), 0700u);
    EXPECT_EQ(modeOf(data / "clips.json"), 0600u);
    EXPECT_EQ(modeOf(data / "overflow" / "A.txt"), 0600u);
    EXPECT_EQ(modeOf(data / "private.json"), 0600u);
    EXPECT_FALSE(fs::exists(data / ".clips.json.Q1w2E3"));
    EXPECT_EQ(modeOf(root / "outside.txt"), 0644u);
    EXPECT_TRUE(fs::is_symlink(data / "link.txt"));
}

}  // namespace
}  // namespace kelvaro
