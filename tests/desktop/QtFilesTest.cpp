#include "desktop/QtFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <string>
#include <vector>

#include "X11TestSupport.h"
#include "platform/TemporaryFolder.h"

namespace kelvaro {
namespace {

using testing_x11::waitUntil;

std::shared_ptr<const std::string> shared(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

// The writes are made off the main thread; their outcomes come back on it, through the event
// loop, in the order the writes were handed over, failures included.
TEST(QtFilesTest, BackgroundWritesReportOnTheMainThreadInOrder) {
    TemporaryFolder folder;
    QtFiles files;
    std::vector<std::string> outcomes;
    auto record = [&](std::string name) {
        return [&outcomes, name](FileStatus status) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            outcomes.push_back(name + (status ? " ok" : " failed"));
        };
    };
    const std::string large(8 << 20, 'x');
    files.writeAtomicallyInBackground(folder / "large.txt", shared(large), record("large"));
    files.writeAtomicallyInBackground(folder / "missing" / "x.txt", shared("x"), record("missing"));
    files.writeAtomicallyInBackground(folder / "small.txt", shared("small"), record("small"));
    EXPECT_TRUE(outcomes.empty()) << "an outcome came inside the call";

    ASSERT_TRUE(waitUntil([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"large ok", "missing failed", "small ok"}));
    EXPECT_EQ(files.read(folder / "large.txt"), large);
    EXPECT_EQ(files.read(folder / "small.txt"), "small");
}

TEST(QtFilesTest, FinishingWaitsForTheWritesAndReportsThemBeforeReturning) {
    TemporaryFolder folder;
    QtFiles files;
    std::vector<std::string> outcomes;
    files.writeAtomicallyInBackground(
        folder / "a.txt", shared(std::string(8 << 20, 'a')), [&](FileStatus status) {
            outcomes.push_back(status ? "a" : "a failed");
            // A write handed over from a report is made too.
            files.writeAtomicallyInBackground(folder / "b.txt", shared("b"),
                                              [&](FileStatus) { outcomes.push_back("b"); });
        });
    files.finishBackgroundWrites();
    ASSERT_FALSE(outcomes.empty());
    EXPECT_EQ(outcomes[0], "a");
    // The write handed over meanwhile may or may not have been part of that finish.
    files.finishBackgroundWrites();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(files.read(folder / "b.txt"), "b");
    // Reports already given are not given again when the event loop runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(outcomes.size(), 2u);
}

}  // namespace
}  // namespace kelvaro
