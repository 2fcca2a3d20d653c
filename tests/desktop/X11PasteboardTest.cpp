#include "desktop/x11/X11Pasteboard.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
#include <optional>
#include <string>

#include "X11TestSupport.h"

namespace kelvaro::x11 {
namespace {

using testing_x11::waitUntil;
using testing_x11::xclipCopy;
using testing_x11::xclipPaste;

// Another application's copy that xclip cannot make: marked with the password hint, or never
// answering.
class TestOwner {
public:
    explicit TestOwner(const QStringList& arguments) {
        m_process.start(KELVARO_TEST_CLIPBOARD_OWNER, arguments);
        m_ready = m_process.waitForReadyRead(5000) && m_process.readLine().trimmed() == "ready";
    }
    ~TestOwner() { kill(); }
    void kill() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
    // Waits for a line it prints, skipping the others.
    bool waitForLine(const QByteArray& wanted) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            while (m_process.canReadLine()) {
                if (m_process.readLine().trimmed() == wanted) return true;
            }
            m_process.waitForReadyRead(20);
            QCoreApplication::processEvents();
        }
        return false;
    }
    void sendLine() { m_process.write("\n"); }
    // The targets it was asked for so far.
    QStringList served() {
        QStringList targets;
        while (m_process.canReadLine() || m_process.waitForReadyRead(50)) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("served ")) targets << QString::fromUtf8(line.mid(7));
        }
        return targets;
    }

private:
    QProcess m_process;
    bool m_ready = false;
};

class X11PasteboardTest : public testing::Test {
protected:
    void SetUp() override { create(); }

    void create(ClipboardWorker::Options options = {}) {
        pasteboard.reset();
        pasteboard = X11Pasteboard::create(nullptr, options);
        ASSERT_NE(pasteboard, nullptr) << "no X display";
        announcements = 0;
        subscription = pasteboard->changed.connect([this] { ++announcements; });
    }

    // Waits for the announcement of the next change and tells whether it came.
    bool nextChange() {
        const int before = announcements;
        const std::int64_t count = pasteboard->changeCount();
        return waitUntil([&] { return announcements > before; }) &&
               pasteboard->changeCount() == count + 1;
    }

    // Asks for the content of the current change; answered later, on the main thread.
    struct Read {
        bool done = false;
        PasteboardContent content;
    };
    std::shared_ptr<Read> startRead() {
        auto read = std::make_shared<Read>();
        pasteboard->readContent(pasteboard->changeCount(), [read](PasteboardContent content) {
            read->done = true;
            read->content = std::move(content);
        });
        EXPECT_FALSE(read->done) << "answered inside the request";
        return read;
    }
    std::optional<PasteboardContent> read() {
        const std::shared_ptr<Read> r = startRead();
        if (!waitUntil([&] { return r->done; })) return std::nullopt;
        return r->content;
    }
    // The text of the current change.
    std::optional<std::string> text() {
        const std::optional<PasteboardContent> content = read();
        return content ? content->text : std::nullopt;
    }

    std::unique_ptr<X11Pasteboard> pasteboard;
    Subscription subscription;
    int announcements = 0;
};

TEST_F(X11PasteboardTest, AnotherClientsCopyIsAnnouncedAtOnceAndReadOnlyWhenAsked) {
    TestOwner slow({"--slow", "300", "copied in a slow application"});
    ASSERT_TRUE(slow.ready());
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(slow.served(), QStringList{}) << "nothing is asked before the read";
    EXPECT_TRUE(pasteboard->announcesChanges());
    EXPECT_EQ(text(), "copied in a slow application");

    ASSERT_TRUE(xclipCopy("copied again"));
    ASSERT_TRUE(nextChange());
    const std::optional<PasteboardContent> content = read();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, "copied again");
    EXPECT_FALSE(content->concealed);
    EXPECT_TRUE(content->filePaths.empty());
}

TEST_F(X11PasteboardTest, FileCopiesGiveTheirLocalPathsOnly) {
    ASSERT_TRUE(
        xclipCopy("# copied files\r\nfile:///home/user/My%20Notes.txt\r\n"
                  "https://example.org/page\r\nfile://localhost/tmp/b\r\n",
                  "text/uri-list"));
    ASSERT_TRUE(nextChange());
    const std::optional<PasteboardContent> content = read();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->filePaths, (std::vector<std::string>{"/home/user/My Notes.txt", "/tmp/b"}));
}

TEST_F(X11PasteboardTest, ACopyWithThePasswordHintIsConcealedAndOnlyItsTargetsAreAsked) {
    TestOwner owner({"--password", "hunter2"});
    ASSERT_TRUE(owner.ready());
    ASSERT_TRUE(nextChange());
    const std::optional<PasteboardContent> content = read();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->concealed);
    EXPECT_EQ(content->text, std::nullopt);
    EXPECT_EQ(owner.served(), QStringList{"TARGETS"});
}

TEST_F(X11PasteboardTest, AnOwnerThatNeverAnswersGivesNoContentAndTheNextCopyIsRead) {
    create({.answerTimeout = std::chrono::milliseconds(300)});
    {
        TestOwner hung({"--hang"});
        ASSERT_TRUE(hung.ready());
        ASSERT_TRUE(nextChange());
        const std::optional<PasteboardContent> content = read();
        ASSERT_TRUE(content) << "the read ends, with nothing";
        EXPECT_EQ(content->text, std::nullopt);
        EXPECT_FALSE(content->concealed);

        // While the hung owner still runs, a new copy is read at once.
        ASSERT_TRUE(xclipCopy("after the hung owner"));
        ASSERT_TRUE(nextChange());
        EXPECT_EQ(text(), "after the hung owner");
    }
}

TEST_F(X11PasteboardTest, ANewerCopyEndsTheReadOfAHungOwnerWithNothing) {
    TestOwner hung({"--hang"});
    ASSERT_TRUE(hung.ready());
    ASSERT_TRUE(nextChange());
    // With the default timeout the hung read is still under way when the next copy comes.
    const std::shared_ptr<Read> hungRead = startRead();
    ASSERT_TRUE(xclipCopy("the newer copy"));
    ASSERT_TRUE(nextChange());
    ASSERT_TRUE(waitUntil([&] { return hungRead->done; }));
    EXPECT_EQ(hungRead->content.text, std::nullopt);
    EXPECT_EQ(text(), "the newer copy");
}

TEST_F(X11PasteboardTest, AReadOfAChangeThatIsNoLongerTheClipboardsGivesNothing) {
    ASSERT_TRUE(xclipCopy("first"));
    ASSERT_TRUE(nextChange());
    const std::int64_t first = pasteboard->changeCount();
    ASSERT_TRUE(xclipCopy("second"));
    ASSERT_TRUE(nextChange());
    bool done = false;
    std::optional<std::string> got = "unset";
    pasteboard->readContent(first, [&](PasteboardContent content) {
        done = true;
        got = content.text;
    });
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(got, std::nullopt);
}

TEST_F(X11PasteboardTest, AVeryLargeCopyIsReadWholeThroughIncr) {
    std::string big;
    big.reserve(40u << 20);
    for (int line = 0; big.size() < (40u << 20); ++line) {
        big += "line " + std::to_string(line) + " of a very large copy, read in chunks\n";
    }
    ASSERT_TRUE(xclipCopy(big));
    ASSERT_TRUE(nextChange());
    const std::optional<std::string> got = text();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->size(), big.size());
    EXPECT_TRUE(*got == big);
}

TEST_F(X11PasteboardTest, ACopyLargerThanTheLimitGivesNoContentWhateverTheTransfer) {
    create({.incrThresholdBytes = 1u << 20, .maximumCopyBytes = 2u << 20});
    // xclip sends INCR above its own threshold (about 4 KB less than the request size) and a
    // plain property below it; both are over the limit here.
    for (const std::size_t size : {std::size_t{3} << 20, std::size_t{40} << 20}) {
        ASSERT_TRUE(xclipCopy(std::string(size, 'h')));
        ASSERT_TRUE(nextChange());
        const std::optional<PasteboardContent> content = read();
        ASSERT_TRUE(content) << size;
        EXPECT_EQ(content->text, std::nullopt) << size;
    }
    ASSERT_TRUE(xclipCopy("small again"));
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(text(), "small again");
}

TEST_F(X11PasteboardTest, ACopyDuringALargeTransferEndsWithTheNewerContent) {
    ASSERT_TRUE(xclipCopy(std::string(30u << 20, 'b')));
    ASSERT_TRUE(nextChange());
    const std::shared_ptr<Read> large = startRead();
    ASSERT_TRUE(xclipCopy("the copy that came last"));
    ASSERT_TRUE(waitUntil([&] { return large->done; }));
    ASSERT_TRUE(waitUntil([&] { return announcements >= 2; }));
    EXPECT_EQ(text(), "the copy that came last");
}

TEST_F(X11PasteboardTest, OwnWritesAreServedOnClipboardAndPrimaryAndCountOnce) {
    const std::int64_t before = pasteboard->changeCount();
    pasteboard->setPlainText("written by the application");
    EXPECT_EQ(pasteboard->changeCount(), before + 1) << "the write counts before the call returns";
    // The worker takes the selections a moment after the call.
    ASSERT_TRUE(waitUntil([] { return xclipPaste("clipboard").has_value(); }));
    EXPECT_EQ(xclipPaste("clipboard"), "written by the application");
    EXPECT_EQ(xclipPaste("primary"), "written by the application");
    QCoreApplication::processEvents();
    EXPECT_EQ(pasteboard->changeCount(), before + 1) << "taking the selection is no new change";
    EXPECT_EQ(announcements, 0);
    const std::optional<PasteboardContent> own = read();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->text, std::nullopt) << "an own write is not read back";

    // Another client's copy ends the serving of the own text.
    ASSERT_TRUE(xclipCopy("someone else's"));
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(xclipPaste("clipboard"), "someone else's");
}

TEST_F(X11PasteboardTest, AnOwnWriteEndsAReadUnderWayWithNothing) {
    TestOwner slow({"--slow", "500", "replaced by the own write"});
    ASSERT_TRUE(slow.ready());
    ASSERT_TRUE(nextChange());
    const std::shared_ptr<Read> read = startRead();
    pasteboard->setPlainText("written by the application");
    ASSERT_TRUE(waitUntil([&] { return read->done; }));
    EXPECT_EQ(read->content.text, std::nullopt);
}

TEST_F(X11PasteboardTest, ALargeOwnWriteIsServedWhole) {
    std::string big(6u << 20, 'x');
    for (std::size_t i = 0; i < big.size(); i += 97) big[i] = '\n';
    pasteboard->setPlainText(big);
    std::optional<std::string> pasted;
    waitUntil([&] { return (pasted = xclipPaste("clipboard")).has_value(); });
    ASSERT_TRUE(pasted.has_value());
    EXPECT_EQ(pasted->size(), big.size());
    EXPECT_TRUE(*pasted == big);
}

TEST_F(X11PasteboardTest, WhatIsOnTheClipboardAtStartIsNoChangeAndNotRead) {
    pasteboard.reset();
    TestOwner owner({"--slow", "0", "there before the start"});
    ASSERT_TRUE(owner.ready());
    create();
    ASSERT_TRUE(xclipPaste().has_value());  // a round trip of the server's, and time to react
    QCoreApplication::processEvents();
    EXPECT_EQ(pasteboard->changeCount(), 0);
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(owner.served(), (QStringList{"UTF8_STRING"})) << "only xclip asked";
}

// --- The clipboard outlives its owner ------------------------------------------------------

TEST_F(X11PasteboardTest, AnOwnerThatQuitsHandsItsClipboardToAListenerThatKnowsIt) {
    for (const bool known : {true, false}) {
        TestOwner owner({"--save-on-exit", "kept after its owner quit"});
        ASSERT_TRUE(owner.ready());
        ASSERT_TRUE(nextChange());
        const std::optional<std::string> copied = text();
        ASSERT_EQ(copied, "kept after its owner quit");
        Subscription keeper = pasteboard->ownerLeaving.connect([&] {
            if (known) pasteboard->setPlainText(*copied);
        });
        const std::int64_t before = pasteboard->changeCount();
        owner.sendLine();
        ASSERT_TRUE(owner.waitForLine(known ? "handed over" : "not handed over")) << known;
        if (known) {
            ASSERT_TRUE(waitUntil([&] { return xclipPaste() == copied; }));
            EXPECT_EQ(pasteboard->changeCount(), before + 1) << "one own write, no copy";
        }
    }
}

TEST_F(X11PasteboardTest, AnOwnerThatVanishesLeavesItsTextWithAListenerThatKnowsIt) {
    {
        TestOwner owner({"--slow", "0", "kept after its owner vanished"});
        ASSERT_TRUE(owner.ready());
        ASSERT_TRUE(nextChange());
        const std::optional<std::string> copied = text();
        Subscription keeper =
            pasteboard->ownerLeaving.connect([&] { pasteboard->setPlainText(*copied); });
        const std::int64_t before = pasteboard->changeCount();
        const int announced = announcements;
        owner.kill();
        ASSERT_TRUE(waitUntil([&] { return pasteboard->changeCount() == before + 1; }));
        ASSERT_TRUE(waitUntil([&] { return xclipPaste() == copied; }));
        EXPECT_EQ(announcements, announced) << "the owner's going is no change of its own";
    }
    // Without a keeper the clipboard is empty, and that is a change with nothing to read.
    ASSERT_TRUE(xclipCopy("about to go"));
    ASSERT_TRUE(nextChange());
    TestOwner owner({"--slow", "0", "going without a keeper"});
    ASSERT_TRUE(owner.ready());
    ASSERT_TRUE(nextChange());
    owner.kill();
    ASSERT_TRUE(nextChange());
    const std::optional<PasteboardContent> content = read();
    ASSERT_TRUE(content);
    EXPECT_EQ(content->text, std::nullopt);
}

TEST_F(X11PasteboardTest, KeepingTheTextOfAnOwnerThatWentNeverTakesANewerCopysPlace) {
    TestOwner owner({"--slow", "0", "its owner went"});
    ASSERT_TRUE(owner.ready());
    ASSERT_TRUE(nextChange());
    const std::optional<std::string> copied = text();
    Subscription keeper =
        pasteboard->ownerLeaving.connect([&] { pasteboard->setPlainText(*copied); });
    // The owner goes and another client copies before this thread has heard of it.
    owner.kill();
    ASSERT_TRUE(xclipCopy("copied right after"));
    ASSERT_TRUE(waitUntil([&] { return announcements >= 2; }));
    ASSERT_TRUE(xclipPaste().has_value());  // a round trip: the keeping write was answered
    QCoreApplication::processEvents();
    EXPECT_EQ(xclipPaste(), "copied right after");
}

TEST_F(X11PasteboardTest, AtItsEndTheApplicationHandsItsTextToAnotherManager) {
    pasteboard.reset();
    TestOwner manager({"--manager"});
    ASSERT_TRUE(manager.ready());
    create();
    pasteboard->setPlainText("outlives the application");
    ASSERT_TRUE(waitUntil([] { return xclipPaste() == "outlives the application"; }));
    pasteboard.reset();
    ASSERT_TRUE(manager.waitForLine("kept outlives the application"));
    EXPECT_EQ(xclipPaste(), "outlives the application");
}

}  // namespace
}  // namespace kelvaro::x11
