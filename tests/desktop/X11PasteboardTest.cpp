#include "desktop/x11/X11Pasteboard.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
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
    ~TestOwner() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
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

    std::unique_ptr<X11Pasteboard> pasteboard;
    Subscription subscription;
    int announcements = 0;
};

TEST_F(X11PasteboardTest, AnotherClientsCopyIsAnnouncedWithItsTextInHand) {
    ASSERT_TRUE(xclipCopy("copied in another application"));
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(pasteboard->plainText(), "copied in another application");
    EXPECT_FALSE(pasteboard->isConcealed());
    EXPECT_TRUE(pasteboard->filePaths().empty());

    ASSERT_TRUE(xclipCopy("copied again"));
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(pasteboard->plainText(), "copied again");
}

TEST_F(X11PasteboardTest, FileCopiesGiveTheirLocalPathsOnly) {
    ASSERT_TRUE(
        xclipCopy("# copied files\r\nfile:///home/user/My%20Notes.txt\r\n"
                  "https://example.org/page\r\nfile://localhost/tmp/b\r\n",
                  "text/uri-list"));
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(pasteboard->filePaths(),
              (std::vector<std::string>{"/home/user/My Notes.txt", "/tmp/b"}));
}

TEST_F(X11PasteboardTest, ACopyWithThePasswordHintIsConcealedAndItsTextNotRead) {
    TestOwner owner({"--password", "hunter2"});
    ASSERT_TRUE(owner.ready());
    ASSERT_TRUE(nextChange());
    EXPECT_TRUE(pasteboard->isConcealed());
    EXPECT_EQ(pasteboard->plainText(), std::nullopt);
    EXPECT_EQ(owner.served(), QStringList{"TARGETS"});
}

TEST_F(X11PasteboardTest, AnOwnerThatNeverAnswersGivesNoContentAndTheNextCopyIsRead) {
    create({.answerTimeout = std::chrono::milliseconds(300)});
    {
        TestOwner hung({"--hang"});
        ASSERT_TRUE(hung.ready());
        ASSERT_TRUE(nextChange());
        EXPECT_EQ(pasteboard->plainText(), std::nullopt);
        EXPECT_FALSE(pasteboard->isConcealed());

        // While the hung owner still runs, a new copy is read at once.
        ASSERT_TRUE(xclipCopy("after the hung owner"));
        ASSERT_TRUE(nextChange());
        EXPECT_EQ(pasteboard->plainText(), "after the hung owner");
    }
}

TEST_F(X11PasteboardTest, ANewerCopyAbandonsTheReadOfAHungOwner) {
    TestOwner hung({"--hang"});
    ASSERT_TRUE(hung.ready());
    // With the default timeout the hung read is still pending when the next copy comes.
    ASSERT_TRUE(xclipCopy("the newer copy"));
    ASSERT_TRUE(waitUntil([&] { return pasteboard->plainText() == "the newer copy"; }));
}

TEST_F(X11PasteboardTest, AVeryLargeCopyIsReadWholeThroughIncr) {
    std::string big;
    big.reserve(40u << 20);
    for (int line = 0; big.size() < (40u << 20); ++line) {
        big += "line " + std::to_string(line) + " of a very large copy, read in chunks\n";
    }
    ASSERT_TRUE(xclipCopy(big));
    ASSERT_TRUE(nextChange());
    const std::optional<std::string> text = pasteboard->plainText();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), big.size());
    EXPECT_TRUE(*text == big);
    EXPECT_TRUE(pasteboard->plainText() == big) << "a second read gives the text again";
}

TEST_F(X11PasteboardTest, ACopyDuringALargeTransferEndsWithTheNewerContent) {
    ASSERT_TRUE(xclipCopy(std::string(30u << 20, 'b')));
    ASSERT_TRUE(xclipCopy("the copy that came last"));
    ASSERT_TRUE(waitUntil([&] { return pasteboard->plainText() == "the copy that came last"; }));
    // Whatever of the large transfer is still under way is of no account any more.
    ASSERT_TRUE(xclipCopy("and one more"));
    ASSERT_TRUE(waitUntil([&] { return pasteboard->plainText() == "and one more"; }));
}

TEST_F(X11PasteboardTest, OwnWritesAreServedOnClipboardAndPrimaryAndCountOnce) {
    const std::int64_t before = pasteboard->changeCount();
    pasteboard->setPlainText("written by the application");
    EXPECT_EQ(pasteboard->changeCount(), before + 1) << "the write counts before the call returns";
    EXPECT_EQ(pasteboard->plainText(), "written by the application");
    // The worker takes the selections a moment after the call.
    ASSERT_TRUE(waitUntil([] { return xclipPaste("clipboard").has_value(); }));
    EXPECT_EQ(xclipPaste("clipboard"), "written by the application");
    EXPECT_EQ(xclipPaste("primary"), "written by the application");
    QCoreApplication::processEvents();
    EXPECT_EQ(pasteboard->changeCount(), before + 1) << "taking the selection is no new change";
    EXPECT_EQ(announcements, 0);

    // Another client's copy ends the serving of the own text.
    ASSERT_TRUE(xclipCopy("someone else's"));
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(xclipPaste("clipboard"), "someone else's");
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

TEST_F(X11PasteboardTest, WhatIsOnTheClipboardAtStartIsReadableButNoChange) {
    // No reader may be left half-way: xclip dies when the requestor it answers is gone.
    pasteboard.reset();
    ASSERT_TRUE(xclipCopy("there before the start"));
    // xclip takes the selection only once it is in the background.
    ASSERT_TRUE(waitUntil([] { return xclipPaste().has_value(); }));
    create();
    ASSERT_TRUE(waitUntil([&] { return pasteboard->plainText().has_value(); }));
    EXPECT_EQ(pasteboard->plainText(), "there before the start");
    EXPECT_EQ(pasteboard->changeCount(), 0);
    EXPECT_EQ(announcements, 0);
}

}  // namespace
}  // namespace kelvaro::x11
