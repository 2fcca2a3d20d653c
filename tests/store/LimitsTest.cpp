#include <gmock/gmock.h>

#include "store/StoreFixture.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;

class LimitsTest : public StoreFixture {
protected:
    // Adds the texts oldest first, so the list reads them in reverse.
    void addAll(std::initializer_list<std::string> oldestFirst) {
        for (const std::string& t : oldestFirst) store->addClip(clip(t));
    }
};

TEST_F(LimitsTest, WithNothingStoredTheDefaultsApplyAndNothingIsWritten) {
    ClipStore& s = open();
    EXPECT_EQ(s.maxClips(), 500);
    EXPECT_EQ(s.maxClipSizeKB(), 64);
    EXPECT_EQ(s.maxTotalSizeMB(), 500);
    EXPECT_EQ(defaults.writeCount(), 0);
    EXPECT_TRUE(defaults.keys().empty());
}

TEST_F(LimitsTest, UnusableStoredLimitsReadAsTheDefaults) {
    const std::vector<DefaultsValue> unusable{std::int64_t{0}, std::int64_t{-5}, std::string("100"),
                                              true};
    for (const DefaultsValue& value : unusable) {
        defaults.set("maxClips", value);
        defaults.set("maxClipSizeKB", value);
        defaults.set("maxTotalSizeMB", value);
        ClipStore& s = open();
        EXPECT_EQ(s.maxClips(), 500);
        EXPECT_EQ(s.maxClipSizeKB(), 64);
        EXPECT_EQ(s.maxTotalSizeMB(), 500);
    }
}

TEST_F(LimitsTest, TheOlderMegabyteKeyIsMigratedOnce) {
    struct Case {
        std::optional<std::int64_t> kb, mb;
        std::int64_t limit;
        std::optional<std::int64_t> kbAfter, mbAfter;
    };
    const Case cases[] = {
        {std::nullopt, 2, 2048, 2048, std::nullopt},
        {std::nullopt, 0, 64, std::nullopt, 0},
        {16, 4, 16, 16, 4},
    };
    for (const Case& c : cases) {
        FakeUserDefaults stored;
        Settings storedSettings(stored);
        if (c.kb) stored.set("maxClipSizeKB", *c.kb);
        if (c.mb) stored.set("maxClipSizeMB", *c.mb);
        EXPECT_EQ(ClipStore(scheduler, files, storedSettings).maxClipSizeKB(), c.limit);
        EXPECT_EQ(stored.intValue("maxClipSizeKB"), c.kbAfter);
        EXPECT_EQ(stored.intValue("maxClipSizeMB"), c.mbAfter);
        // The next start reads the same.
        EXPECT_EQ(ClipStore(scheduler, files, storedSettings).maxClipSizeKB(), c.limit);
    }
}

TEST_F(LimitsTest, SettersWriteThroughAndOnlyTheCountAndTotalTrimAndSave) {
    ClipStore& s = open();
    addAll({"a", "b", "c"});
    const int writes = files.writeCount();

    s.setMaxClipSizeKB(8);
    EXPECT_EQ(defaults.intValue("maxClipSizeKB"), 8);
    EXPECT_EQ(files.writeCount(), writes);

    s.setMaxTotalSizeMB(50);
    EXPECT_EQ(defaults.intValue("maxTotalSizeMB"), 50);
    EXPECT_EQ(files.writeCount(), writes + 1);

    s.setMaxClips(2);
    EXPECT_EQ(defaults.intValue("maxClips"), 2);
    EXPECT_THAT(texts(), ElementsAre("c", "b"));
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("c", "b"));
    EXPECT_EQ(open().maxClips(), 2);
}

TEST_F(LimitsTest, TrimmingRemovesTheOldestUnpinnedClipsAndCountsPinnedOnes) {
    ClipStore& s = open();
    addAll({"E", "D", "C", "B", "A"});
    s.togglePin(s.clips()[3].id);  // D
    s.setMaxClips(3);
    // Setting the limit trims at once: E, then C go (D is pinned).
    EXPECT_THAT(texts(), ElementsAre("A", "B", "D"));

    s.addClip(clip("F"));
    EXPECT_THAT(texts(), ElementsAre("F", "A", "D"));
}

TEST_F(LimitsTest, TrimmingAfterAnAdditionFollowsTheWorkedExample) {
    defaults.set("maxClips", std::int64_t{3});
    ClipItem d = clip("D");
    d.isPinned = true;
    seedHistory({clip("A"), clip("B"), clip("C"), d, clip("E")});
    ClipStore& s = open();
    EXPECT_EQ(s.clips().size(), 5u);  // loading does not trim

    s.addClip(clip("F"));
    EXPECT_THAT(texts(), ElementsAre("F", "A", "D"));
}

TEST_F(LimitsTest, WhenEveryClipIsPinnedANewClipIsTrimmedAtOnce) {
    defaults.set("maxClips", std::int64_t{2});
    ClipStore& s = open();
    addAll({"p1", "p2"});
    for (const ClipItem& c : std::vector<ClipItem>(s.clips())) s.togglePin(c.id);

    EXPECT_EQ(s.addClip(clip("new")), AddClipResult::added);
    EXPECT_THAT(texts(), ElementsAre("p2", "p1"));
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("p2", "p1"));
}

TEST_F(LimitsTest, TheTotalSizeCountsOverflowClipsWithTheirFullSize) {
    ClipStore& s = open();
    s.addClip(clip(std::string(2 * 1024 * 1024, 'o')));
    EXPECT_EQ(s.totalByteSize(), 2097152);
    EXPECT_EQ(s.clips()[0].text.size(), 4096u);
}

TEST_F(LimitsTest, OverTheTotalSizeTheOlderClipGoesWithItsOverflowFile) {
    ClipStore& s = open();
    s.setMaxTotalSizeMB(1);
    s.addClip(clip(std::string(614400, '1')));
    const std::string olderFile = *s.clips()[0].overflowPath;
    s.addClip(clip(std::string(614400, '2')));

    ASSERT_EQ(s.clips().size(), 1u);
    EXPECT_EQ(s.clips()[0].text[0], '2');
    EXPECT_EQ(s.totalByteSize(), 614400);
    EXPECT_FALSE(hasFile(olderFile));
    EXPECT_EQ(files.filesUnder(kOverflowDir).size(), 1u);
}

TEST_F(LimitsTest, LoweringTheCountRemovesTheOldestAtOnceWithTheirFiles) {
    ClipStore& s = open();
    s.setMaxClipSizeKB(1);
    for (int i = 0; i < 120; ++i) {
        // Every tenth clip, the oldest among them included, is an overflow clip.
        s.addClip(clip((i % 10 == 0 ? std::string(1500, '#') : "") + "clip " + std::to_string(i)));
    }
    ASSERT_EQ(files.filesUnder(kOverflowDir).size(), 12u);
    s.setMaxClips(50);

    ASSERT_EQ(s.clips().size(), 50u);
    EXPECT_THAT(s.clips().back().text, EndsWith("clip 70"));
    EXPECT_EQ(files.filesUnder(kOverflowDir).size(), 5u);  // clips 70, 80, ..., 110
    EXPECT_EQ(savedHistory().size(), 50u);
    std::int64_t sum = 0;
    for (const ClipItem& c : s.clips())
        sum += c.isOverflow ? *c.overflowByteCount : std::ssize(c.text);
    EXPECT_EQ(s.totalByteSize(), sum);
}

TEST_F(LimitsTest, AChangedClipSizeLimitAppliesOnlyToNewClips) {
    ClipStore& s = open();
    const std::string twentyKB(20 * 1024, 'k');
    s.addClip(clip(twentyKB));
    s.setMaxClipSizeKB(8);
    EXPECT_FALSE(s.clips()[0].isOverflow);
    EXPECT_EQ(s.clips()[0].text, twentyKB);

    s.addClip(clip(twentyKB + "!"));
    EXPECT_TRUE(s.clips()[0].isOverflow);
}

TEST_F(LimitsTest, TheSameLimitSetAgainTrimsAHistoryLoadedOverIt) {
    defaults.set("maxClips", std::int64_t{2});
    seedHistory({clip("a"), clip("b"), clip("c")});
    ClipStore& s = open();
    s.setMaxClips(2);
    EXPECT_THAT(texts(), ElementsAre("a", "b"));
}

}  // namespace
}  // namespace kelvaro
