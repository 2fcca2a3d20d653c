#include <fcntl.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <vector>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/TemporaryFolder.h"
#include "platform/linux/LinuxFiles.h"

namespace kelvaro {
namespace {

unsigned permissions(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

void putFile(const std::filesystem::path& path, const std::string& bytes, mode_t mode = 0644) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    ::chmod(path.c_str(), mode);
}

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class LinuxFilesTest : public ::testing::Test {
protected:
    std::size_t entryCount(const std::filesystem::path& dir) {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                      std::filesystem::directory_iterator()));
    }

    TemporaryFolder temp;
    LinuxFiles files;
};

TEST_F(LinuxFilesTest, CreatesMissingFoldersReadableByTheUserAlone) {
    const auto deep = temp / "a" / "b" / "c";
    ASSERT_TRUE(files.createDirectories(deep)) << "missing parents are created";
    EXPECT_EQ(permissions(temp / "a"), 0700u);
    EXPECT_EQ(permissions(temp / "a" / "b"), 0700u);
    EXPECT_EQ(permissions(deep), 0700u);
    EXPECT_TRUE(files.createDirectories(deep)) << "an existing folder is fine";
}

TEST_F(LinuxFilesTest, AFolderCannotBeMadeWhereAFileIs) {
    putFile(temp / "file", "x");
    const FileStatus status = files.createDirectories(temp / "file" / "sub");
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("file"), std::string::npos) << status.error;
    EXPECT_FALSE(files.createDirectories(temp / "file"));
    EXPECT_FALSE(files.createDirectories(""));
}

TEST_F(LinuxFilesTest, AtomicWritesCreateUserOnlyFilesAndReplaceTheWholeContent) {
    const auto path = temp / "data.json";
    ASSERT_TRUE(files.writeAtomically(path, std::string(100000, 'x')));
    EXPECT_EQ(permissions(path), 0600u);
    ASSERT_TRUE(files.writeAtomically(path, "short"));
    EXPECT_EQ(files.read(path), "short");
    EXPECT_EQ(entryCount(temp.path()), 1u) << "no temporary file is left behind";

    putFile(path, "shared", 0644);
    ASSERT_TRUE(files.writeAtomically(path, ""));
    EXPECT_EQ(permissions(path), 0600u) << "a replaced file is the user's alone as well";
    EXPECT_EQ(files.read(path), "");

    const auto synced = temp / "overflow.txt";
    ASSERT_TRUE(files.writeDurably(synced, "the whole text"));
    EXPECT_EQ(permissions(synced), 0600u);
    EXPECT_EQ(files.read(synced), "the whole text");
    EXPECT_EQ(entryCount(temp.path()), 2u) << "no temporary file is left behind";
    EXPECT_FALSE(files.writeDurably(temp / "missing" / "overflow.txt", "x"));
}

// A stream that puts the bytes in pieces of `pieceBytes`, handing over buffers of its own.
Files::ByteStream inPieces(std::string bytes, std::size_t pieceBytes) {
    return [bytes = std::move(bytes), pieceBytes](ByteSink& sink) {
        std::string piece;
        for (std::size_t at = 0; at < bytes.size(); at += pieceBytes) {
            piece.assign(bytes, at, pieceBytes);
            if (!sink.take(piece)) return;
        }
    };
}

TEST_F(LinuxFilesTest, AStreamedWriteIsItsPiecesJoinedPutInPlaceAtomically) {
    const auto path = temp / "history.json";
    putFile(path, "the old history", 0644);
    std::string bytes;
    for (int i = 0; bytes.size() < 3'000'000; ++i) bytes += std::to_string(i) + ",";
    for (const auto sync : {Files::Sync::none, Files::Sync::durable}) {
        ASSERT_TRUE(files.writeAtomically(path, inPieces(bytes, 1 << 20), sync));
        EXPECT_EQ(files.read(path), bytes);
        EXPECT_EQ(permissions(path), 0600u);
        EXPECT_EQ(entryCount(temp.path()), 1u) << "no temporary file is left behind";
    }
    bool written = false;
    files.writeAtomicallyInBackground(path, inPieces("[]", 1), Files::Sync::none,
                                      [&](FileStatus status) { written = status.ok(); });
    EXPECT_TRUE(written) << "the plain Linux files write at once and tell before returning";
    EXPECT_EQ(files.read(path), "[]");
    EXPECT_FALSE(files.writeAtomically(temp / "missing" / "history.json", inPieces("[]", 1),
                                       Files::Sync::none));
}

TEST_F(LinuxFilesTest, AWriteIntoAMissingFolderFailsAndCreatesNothing) {
    const auto path = temp / "missing" / "data.json";
    const FileStatus status = files.writeAtomically(path, "x");
    EXPECT_FALSE(status);
    EXPECT_FALSE(status.error.empty());
    EXPECT_FALSE(files.exists(temp / "missing"));
}

TEST_F(LinuxFilesTest, ReadGivesTheBytesExactlyAndNothingForAMissingFile) {
    const auto path = temp / "bytes";
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(files.writeAtomically(path, bytes));
    EXPECT_EQ(files.read(path), bytes);
    EXPECT_EQ(files.read(temp / "absent"), std::nullopt);
    EXPECT_FALSE(files.exists(temp / "absent"));
    EXPECT_TRUE(files.exists(path));
}

// Small files are read, large ones mapped; either way the view holds the bytes exactly, with the
// padding after them readable.
TEST_F(LinuxFilesTest, AViewHoldsTheWholeFileWithReadablePaddingAfterIt) {
    for (const std::size_t size :
         {std::size_t{1000}, std::size_t{3} << 20, (std::size_t{2} << 20) - 10}) {
        SCOPED_TRACE(size);
        const auto path = temp / "bytes";
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
        ASSERT_TRUE(files.writeAtomically(path, bytes));
        const std::unique_ptr<FileView> view = files.view(path);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->bytes(), bytes);
        volatile char past = 0;
        for (std::size_t i = 0; i < Files::kReadPadding; ++i) past = view->bytes().data()[size + i];
        (void)past;
        EXPECT_TRUE(view->intact());
    }
    EXPECT_EQ(files.view(temp / "absent"), nullptr);
}

// Another program cutting a mapped file short does not end this one: what was cut reads as
// zeros, and the view says it is not to be used.
TEST_F(LinuxFilesTest, AViewOfAFileCutShortWhileReadIsNotIntact) {
    const auto path = temp / "history";
    const std::string bytes(std::size_t{4} << 20, 'x');
    ASSERT_TRUE(files.writeAtomically(path, bytes));
    const std::unique_ptr<FileView> view = files.view(path);
    ASSERT_TRUE(view);
    std::filesystem::resize_file(path, 4096);
    std::size_t zeros = 0;
    for (std::size_t i = 0; i < view->bytes().size(); i += 4096) zeros += view->bytes()[i] == 0;
    EXPECT_GT(zeros, 0u);
    EXPECT_FALSE(view->intact());
    // The next view of the file, now short, is whole again.
    const std::unique_ptr<FileView> again = files.view(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes(), bytes.substr(0, 4096));
    EXPECT_TRUE(again->intact());
}

TEST_F(LinuxFilesTest, MoveAsideMovesButNeverReplaces) {
    putFile(temp / "from", "new");
    putFile(temp / "taken", "old");
    const FileStatus refused = files.moveAside(temp / "from", temp / "taken");
    EXPECT_FALSE(refused);
    EXPECT_EQ(files.read(temp / "taken"), "old");
    EXPECT_EQ(files.read(temp / "from"), "new");

    ASSERT_TRUE(files.moveAside(temp / "from", temp / "free"));
    EXPECT_EQ(files.read(temp / "free"), "new");
    EXPECT_FALSE(files.exists(temp / "from"));
    EXPECT_FALSE(files.moveAside(temp / "from", temp / "other")) << "the source is gone";
}

TEST_F(LinuxFilesTest, RemoveDeletesAndReportsAMissingFile) {
    putFile(temp / "file", "x");
    EXPECT_TRUE(files.remove(temp / "file"));
    EXPECT_FALSE(files.exists(temp / "file"));
    EXPECT_FALSE(files.remove(temp / "file"));
}

// The calls on files in one of the application's own folders follow no link: neither one in
// the folder's place nor one in a file's.
TEST_F(LinuxFilesTest, FilesInAnOwnFolderAreNeverReachedThroughALink) {
    namespace fs = std::filesystem;
    const fs::path outside = temp.path() / "outside";
    fs::create_directories(outside);
    { std::ofstream(outside / "secret.txt") << "secret"; }
    const fs::path own = temp.path() / "own";
    fs::create_directories(own);
    { std::ofstream(own / "clip.txt") << "clip"; }
    fs::create_symlink(outside / "secret.txt", own / "linked.txt");
    const fs::path linkedFolder = temp.path() / "linked";
    fs::create_directory_symlink(outside, linkedFolder);

    EXPECT_TRUE(files.isOwnFolder(own));
    EXPECT_FALSE(files.isOwnFolder(linkedFolder));
    EXPECT_FALSE(files.isOwnFolder(own / "clip.txt"));
    EXPECT_EQ(files.readInFolder(own, "clip.txt"), "clip");
    EXPECT_EQ(files.fileNamesInFolder(own), std::vector<std::string>{"clip.txt"});
    for (const char* name : {"linked.txt", "../outside/secret.txt", "..", "", "missing.txt"})
        EXPECT_FALSE(files.readInFolder(own, name)) << name;
    EXPECT_FALSE(files.readInFolder(linkedFolder, "secret.txt"));
    EXPECT_FALSE(files.fileNamesInFolder(linkedFolder));
    EXPECT_FALSE(files.removeInFolder(linkedFolder, "secret.txt"));
    EXPECT_FALSE(files.removeInFolder(own, "../outside/secret.txt"));
    EXPECT_TRUE(fs::exists(outside / "secret.txt"));
    // A link in the folder is removed as the link it is.
    EXPECT_TRUE(files.removeInFolder(own, "linked.txt"));
    EXPECT_TRUE(fs::exists(outside / "secret.txt"));
    EXPECT_TRUE(files.removeInFolder(own, "clip.txt"));
    EXPECT_FALSE(fs::exists(own / "clip.txt"));
}

TEST_F(LinuxFilesTest, ADanglingLinkExists) {
    ASSERT_EQ(::symlink((temp / "nowhere").c_str(), (temp / "link").c_str()), 0);
    EXPECT_TRUE(files.exists(temp / "link"));
}

TEST_F(LinuxFilesTest, FoldersFollowTheEnvironmentWhenItHoldsAnAbsolutePath) {
    {
        ScopedEnv data("XDG_DATA_HOME", "/data/home");
        ScopedEnv tmp("TMPDIR", "/scratch");
        EXPECT_EQ(files.applicationSupportDirectory(), "/data/home");
        EXPECT_EQ(files.temporaryDirectory(), "/scratch");
    }
    ScopedEnv home("HOME", "/home/someone");
    ScopedEnv data("XDG_DATA_HOME", "relative/path");
    ScopedEnv tmp("TMPDIR", "relative");
    EXPECT_EQ(files.applicationSupportDirectory(), "/home/someone/.local/share");
    EXPECT_EQ(files.temporaryDirectory(), "/tmp");
    EXPECT_EQ(xdgDirectory("XDG_CONFIG_HOME_UNSET_FOR_TEST", ".config"), "/home/someone/.config");
}

// A process killed at any moment while it rewrites a file leaves one whole version of it.
TEST_F(LinuxFilesTest, AProcessKilledWhileWritingLeavesOneWholeVersion) {
    const auto path = temp / "history.json";
    constexpr std::size_t kSize = 4 << 20;
    const std::string versionA = "A\n" + std::string(kSize, 'a');
    const std::string versionB = "B\n" + std::string(kSize, 'b');

    for (int round = 0; round < 8; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            LinuxFiles childFiles;
            // Alternate versions; tell the parent after each finished write.
            // Every other pair of writes goes in pieces, as the history is streamed.
            const Files::ByteStream pieces[] = {inPieces(versionA, 1 << 20),
                                                inPieces(versionB, 1 << 20)};
            for (long i = 0; i < 100000; ++i) {
                const FileStatus written =
                    (i / 2) % 2 == 0
                        ? childFiles.writeAtomically(path, i % 2 == 0 ? versionA : versionB)
                        : childFiles.writeAtomically(path, pieces[i % 2], Files::Sync::none);
                if (!written) ::_exit(3);
                if (::write(pipeFds[1], "w", 1) != 1) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        // Kill after a different number of finished writes each round, and at a different
        // point of the next one (the busy loop spreads the moment without sleeping).
        char byte;
        for (int done = 0; done <= round; ++done) ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
        volatile unsigned spin = 0;
        for (unsigned i = 0; i < static_cast<unsigned>(round) * 200000u; ++i) spin = spin + 1;
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child ended by itself";

        const auto content = files.read(path);
        ASSERT_TRUE(content) << "round " << round;
        EXPECT_TRUE(*content == versionA || *content == versionB)
            << "round " << round << ": " << content->size() << " bytes starting "
            << content->substr(0, 2);
    }
}

TEST_F(LinuxFilesTest, ReadingAFileFromOutsideIsBoundedAndRefusesAnythingButAFile) {
    putFile(temp / "small.json", "[]");
    putFile(temp / "large.json", std::string(5000, 'x'));
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);

    const auto small = files.readRegularFile(temp / "small.json", 4096);
    ASSERT_TRUE(small.bytes) << small.error;
    EXPECT_EQ(*small.bytes, "[]");
    EXPECT_GE(small.bytes->capacity() - small.bytes->size(), Files::kReadPadding);

    // A FIFO nobody writes, an endless device and a folder are refused at once, unread.
    const std::pair<std::filesystem::path, const char*> refused[] = {
        {temp / "large.json", "larger than 4096 bytes"},
        {temp / "fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {temp.path(), "not a regular file"},
        {temp / "missing", "No such file"},
    };
    for (const auto& [path, reason] : refused) {
        SCOPED_TRACE(path.string());
        const auto read = files.readRegularFile(path, 4096);
        EXPECT_FALSE(read.bytes);
        EXPECT_NE(read.error.find(path.string()), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(reason), std::string::npos) << read.error;
    }
}

}  // namespace
}  // namespace kelvaro
