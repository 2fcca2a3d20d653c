// Saving the history off the main thread: what a write carries, how changes made meanwhile are
// folded, failures and their retry, and the waiting of callers for their change.

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>
#include <optional>

#include "store/StoreFixture.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SavingTest : public StoreFixture {
protected:
    ClipStore& openHeld() {
        ClipStore& s = open();
        files.holdBackgroundWrites(true);
        return s;
    }
    // Whether the callback of whenSaved ran, and with what.
    std::optional<FileStatus>& waitForSave() {
        m_outcomes.emplace_back();
        auto* slot = &m_outcomes.back();
        store->whenSaved([slot](const FileStatus& status) { *slot = status; });
        return *slot;
    }
    static bool diskFull(const std::filesystem::path& path) { return path == kHistoryPath; }

private:
    std::deque<std::optional<FileStatus>> m_outcomes;
};

TEST_F(SavingTest, AWriteCarriesTheHistoryAsItWasHandedOverAndLaterChangesFoldIntoOneWrite) {
    ClipStore& s = openHeld();
    s.addClip(clip("a"));
    // The write under way was handed the history holding "a"; the clips copied meanwhile and a
    // pin wait for one more write, not one each.
    s.addClip(clip("b"));
    s.addClip(clip("c"));
    s.togglePin(s.clips()[2].id);
    EXPECT_EQ(files.heldBackgroundWrites(), 1u);
    EXPECT_THAT(texts(), ElementsAre("c", "b", "a"));

    ASSERT_TRUE(files.finishOneBackgroundWrite());
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("a"));
    EXPECT_FALSE(savedHistory()[0].isPinned);
    EXPECT_EQ(files.heldBackgroundWrites(), 1u);  // the folded changes, already handed over

    ASSERT_TRUE(files.finishOneBackgroundWrite());
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("c", "b", "a"));
    EXPECT_TRUE(savedHistory()[2].isPinned);
    EXPECT_FALSE(files.finishOneBackgroundWrite());
    EXPECT_EQ(files.writeCount(), 2);
}

TEST_F(SavingTest, ARecordChangedWhileAWriteHoldsItIsReplacedNotChangedUnderTheWriter) {
    ClipStore& s = openHeld();
    s.addClip(clip("original"));
    const Uuid id = s.clips()[0].id;
    const ClipItem* before = &s.clips()[0];
    s.renameClip(id, "renamed");
    s.markUsed(id);
    // The writer still holds the record as it was: the rename went to a copy.
    EXPECT_FALSE(before->customName.has_value());
    EXPECT_EQ(s.clips()[0].customName, "renamed");
    EXPECT_EQ(s.clips()[0].useCount, 1);

    files.finishBackgroundWrites();
    ASSERT_EQ(savedHistory().size(), 1u);
    EXPECT_EQ(savedHistory()[0].customName, "renamed");
    EXPECT_EQ(savedHistory()[0].useCount, 1);
}

TEST_F(SavingTest, ACallerWaitingForItsChangeIsAnsweredByTheWriteThatCarriesIt) {
    ClipStore& s = openHeld();
    auto& nothingWaiting = waitForSave();
    ASSERT_TRUE(nothingWaiting);  // at once: nothing to write
    EXPECT_TRUE(nothingWaiting->ok());

    s.addClip(clip("a"));
    auto& first = waitForSave();
    s.addClip(clip("b"));
    auto& second = waitForSave();
    EXPECT_FALSE(first);

    ASSERT_TRUE(files.finishOneBackgroundWrite());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->ok());
    EXPECT_FALSE(second);  // "b" is in the next write, not this one

    ASSERT_TRUE(files.finishOneBackgroundWrite());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->ok());
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("b", "a"));
}

TEST_F(SavingTest, FinishingWaitsForTheWriteUnderWayAndTheFoldedOne) {
    ClipStore& s = openHeld();
    s.addClip(clip("a"));
    s.addClip(clip("b"));
    EXPECT_TRUE(s.finishSaving().ok());
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("b", "a"));
    EXPECT_EQ(files.heldBackgroundWrites(), 0u);
}

TEST_F(SavingTest, AFailedWriteIsReportedOnceAndRetriedUntilTheDiskTakesItAgain) {
    ClipStore& s = open();
    recordChanges();
    files.failWrites(diskFull);
    s.addClip(clip("a"));
    auto& first = waitForSave();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->ok());
    EXPECT_EQ(s.saveError(), std::string(kHistoryPath) + ": Permission denied");
    s.addClip(clip("b"));
    EXPECT_EQ(std::count(recorded().begin(), recorded().end(), StoreProperty::saveError), 1);
    EXPECT_EQ(files.logLines().size(), 1u);
    EXPECT_THAT(texts(), ElementsAre("b", "a"));  // nothing lost from memory

    // Still failing: the retries change nothing and say nothing more.
    scheduler.advance(12);
    EXPECT_EQ(std::count(recorded().begin(), recorded().end(), StoreProperty::saveError), 1);
    EXPECT_EQ(files.logLines().size(), 1u);

    // Space returns: the next retry writes the whole history without any new change.
    files.failNothing();
    scheduler.advance(5);
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("b", "a"));
    EXPECT_EQ(s.saveError(), "");
    EXPECT_EQ(std::count(recorded().begin(), recorded().end(), StoreProperty::saveError), 2);
    const int writes = files.writeCount();
    scheduler.advance(60);
    EXPECT_EQ(files.writeCount(), writes);  // no retries once saving works

    // Failing again after a success is news again.
    files.failWrites(diskFull);
    s.addClip(clip("c"));
    EXPECT_EQ(std::count(recorded().begin(), recorded().end(), StoreProperty::saveError), 3);
    EXPECT_FALSE(s.saveError().empty());
}

TEST_F(SavingTest, FinishingTriesOnceMoreAndTellsWhetherTheHistoryReachedTheDisk) {
    ClipStore& s = open();
    files.failWrites(diskFull);
    s.addClip(clip("a"));
    EXPECT_FALSE(s.finishSaving().ok());
    files.failNothing();
    EXPECT_TRUE(s.finishSaving().ok());
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("a"));
}

TEST_F(SavingTest, TrimmingAFullHistoryRemovesFromTheTailAndKeepsTheRunningTotal) {
    defaults.set("maxClips", std::int64_t{4});
    ClipStore& s = open();
    for (const char* text : {"old", "pinned", "mid", "new"}) s.addClip(clip(text));
    s.togglePin(s.clips()[2].id);  // "pinned"
    s.addClip(clip("newer"));
    s.addClip(clip("newest"));
    EXPECT_THAT(texts(), ElementsAre("newest", "newer", "new", "pinned"));
    EXPECT_EQ(s.totalByteSize(), 6 + 5 + 3 + 6);
    s.clearUnpinned();
    EXPECT_THAT(texts(), ElementsAre("pinned"));
    EXPECT_EQ(s.totalByteSize(), 6);
    EXPECT_TRUE(s.finishSaving().ok());
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("pinned"));
}

}  // namespace
}  // namespace kelvaro
