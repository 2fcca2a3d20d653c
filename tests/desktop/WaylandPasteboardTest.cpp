#include "desktop/wayland/WaylandPasteboard.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
#include <optional>
#include <string>

#include "X11TestSupport.h"

namespace kelvaro::wayland {
namespace {

using testing_x11::runProgram;
using testing_x11::waitUntil;

// Another client's copy that wl-copy cannot make: several types, the password hint, an owner
// that never answers.
class TestOwner {
public:
    explicit TestOwner(const QStringList& arguments) {
        m_process.start(KELVARO_TEST_WAYLAND_CLIPBOARD_OWNER, arguments);
        m_ready = m_process.waitForReadyRead(5000) && m_process.readLine().trimmed() == "ready";
    }
    ~TestOwner() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
    // The types it was asked for so far.
    QStringList served() {
        QStringList types;
        while (m_process.canReadLine() || m_process.waitForReadyRead(50)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("served ")) types << QString::fromUtf8(line.mid(7));
        }
        return types;
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

bool wlCopy(const std::string& text) {
    return runProgram("wl-copy", {"--type", "text/plain", QString::fromStdString(text)})
        .has_value();
}

class WaylandPasteboardTest : public testing::Test {
protected:
    void SetUp() override { create(); }

    void create(DataControlWorker::Options options = {}) {
        pasteboard.reset();
        pasteboard = WaylandPasteboard::create(options);
        ASSERT_NE(pasteboard, nullptr) << "no compositor with data-control";
        announcements = 0;
        subscription = pasteboard->changed.connect([this] { ++announcements; });
    }

    // Waits for the announcement of the next change.
    bool announced() {
        const int before = seen;
        const bool came = waitUntil([&] { return announcements > before; });
        seen = announcements;
        return came;
    }

    // Reads the change that is the clipboard's now, or the one given, to its answer.
    PasteboardContent read(std::optional<std::int64_t> change = std::nullopt) {
        std::optional<PasteboardContent> answer;
        pasteboard->readContent(change.value_or(pasteboard->changeCount()),
                                [&](PasteboardContent content) { answer = std::move(content); });
        EXPECT_FALSE(answer) << "answered inside the call";
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); })) << "never answered";
        return answer.value_or(PasteboardContent{});
    }

    std::unique_ptr<WaylandPasteboard> pasteboard;
    Subscription subscription;
    int announcements = 0;
    int seen = 0;
};

TEST_F(WaylandPasteboardTest, AnotherClientsCopyCountsAtOnceAndIsReadWhenAsked) {
    EXPECT_TRUE(pasteboard->announcesChanges());
    const std::int64_t before = pasteboard->changeCount();
    ASSERT_TRUE(wlCopy("héllo wayland"));
    ASSERT_TRUE(announced());
    EXPECT_EQ(pasteboard->changeCount(), before + 1);
    const PasteboardContent content = read();
    EXPECT_EQ(content.text, "héllo wayland");
    EXPECT_FALSE(content.concealed);
    EXPECT_TRUE(content.filePaths.empty());
}

TEST_F(WaylandPasteboardTest, TextTypesFilesAndThePasswordHint) {
    struct Case {
        const char* name;
        QStringList types;
        std::string offered;
        std::optional<std::string> text;
        std::vector<std::string> files;
        bool concealed;
    };
    const Case cases[] = {
        {"UTF-8 text", {"text/plain;charset=utf-8", "TEXT"}, "naïve", "naïve", {}, false},
        // The owner sends the two bytes of UTF-8's é, which STRING reads as two Latin-1 letters.
        {"Latin-1 STRING alone", {"STRING"}, "café", "cafÃ©", {}, false},
        {"files",
         {"text/uri-list"},
         "file:///tmp/a%20b.txt\r\nhttps://x.org/\r\n",
         std::nullopt,
         {"/tmp/a b.txt"},
         false},
        {"image only", {"image/png"}, "PNG", std::nullopt, {}, false},
        {"password hint",
         {"text/plain;charset=utf-8", "x-kde-passwordManagerHint"},
         "hunter2",
         std::nullopt,
         {},
         true},
    };
    for (const Case& c : cases) {
        {
            TestOwner owner(QStringList{QString::fromStdString(c.offered)} + c.types);
            ASSERT_TRUE(owner.ready()) << c.name;
            ASSERT_TRUE(announced()) << c.name;
            const PasteboardContent content = read();
            EXPECT_EQ(content.text, c.text) << c.name;
            EXPECT_EQ(content.filePaths, c.files) << c.name;
            EXPECT_EQ(content.concealed, c.concealed) << c.name;
            if (c.concealed) {
                EXPECT_TRUE(owner.served().isEmpty()) << "a password is never asked for";
            }
        }
        // The owner's going empties the clipboard: a change of its own.
        ASSERT_TRUE(announced()) << c.name;
        EXPECT_EQ(read().text, std::nullopt) << c.name;
    }
}

TEST_F(WaylandPasteboardTest, AnOwnerThatNeverAnswersGivesNothingAfterTheDeadline) {
    create({std::chrono::milliseconds(300), std::chrono::milliseconds(1000)});
    TestOwner owner({"--silent", "never sent", "text/plain;charset=utf-8"});
    ASSERT_TRUE(owner.ready());
    ASSERT_TRUE(announced());
    const auto start = std::chrono::steady_clock::now();
    const PasteboardContent content = read();
    EXPECT_EQ(content.text, std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(WaylandPasteboardTest, AReadOfAReplacedChangeIsEmpty) {
    ASSERT_TRUE(wlCopy("first"));
    ASSERT_TRUE(announced());
    const std::int64_t first = pasteboard->changeCount();
    ASSERT_TRUE(wlCopy("second"));
    ASSERT_TRUE(announced());
    EXPECT_EQ(read(first).text, std::nullopt);
    EXPECT_EQ(read().text, "second");
}

TEST_F(WaylandPasteboardTest, OwnWritesAreOfferedToReadersAndAreNoCopies) {
    ASSERT_TRUE(wlCopy("before"));
    ASSERT_TRUE(announced());
    const std::int64_t before = pasteboard->changeCount();
    pasteboard->setPlainText("own ünïcode write");
    EXPECT_EQ(pasteboard->changeCount(), before + 1) << "counted at once";
    EXPECT_EQ(read().text, std::nullopt) << "nothing of another client to read";
    EXPECT_EQ(read(before).text, std::nullopt);
    // The worker offers the write on its own connection: readers see it once the compositor has it.
    ASSERT_TRUE(waitUntil([] {
        return runProgram("wl-paste", {"--no-newline"}) == std::string("own ünïcode write");
    }));
    for (const QStringList& arguments :
         {QStringList{"--no-newline"}, QStringList{"--no-newline", "--primary"},
          QStringList{"--no-newline", "--type", "STRING"}}) {
        const auto pasted = runProgram("wl-paste", arguments);
        const std::string expected = arguments.contains("STRING")
                                         ? std::string(
                                               "own \xfc"
                                               "n\xef"
                                               "code write")
                                         : std::string("own ünïcode write");
        EXPECT_EQ(pasted, expected) << arguments.join(' ').toStdString();
    }
    // The compositor's announcement of the own selection is not taken for another copy.
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(announcements, seen);
    EXPECT_EQ(pasteboard->changeCount(), before + 1);
}

TEST_F(WaylandPasteboardTest, TheContentFoundAtStartIsNoCopy) {
    ASSERT_TRUE(wlCopy("there before"));
    ASSERT_TRUE(announced());
    create();
    waitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(pasteboard->changeCount(), 0);
}

}  // namespace
}  // namespace kelvaro::wayland
