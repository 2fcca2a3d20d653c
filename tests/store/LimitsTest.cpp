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

// A clip larger than the whole total-size limit never takes the rest of the history with it.
class TooLargeClipTest : public LimitsTest {
protected:
    static constexpr std::int64_t kMB = 1024 * 1024;

    // A clip as the history keeps a large one: its size counted from its overflow file.
    ClipItem sized(std::string text, std::int64_t bytes, bool pinned = false) const {
        ClipItem c = clip(std::move(text));
        c.isOverflow = true;
        c.overflowPath = std::string(kOverflowDir) + "/" + c.id.toString() + ".txt";
        c.overflowByteCount = bytes;
        c.isPinned = pinned;
        return c;
    }

    std::vector<std::int64_t> tooLargeSignals;
    Subscription tooLargeSubscription;
    void watchTooLarge() {
        tooLargeSubscription = store->clipTooLarge.connect(
            [this](std::int64_t bytes) { tooLargeSignals.push_back(bytes); });
    }
};

TEST_F(TooLargeClipTest, ACopyLargerThanTheTotalLimitGoesAloneAndTheRestStays) {
    defaults.set("maxTotalSizeMB", std::int64_t{1});
    ClipStore& s = open();
    addAll({"older", "newer"});
    watchTooLarge();
    const int writes = files.writeCount();

    EXPECT_EQ(s.addClip(clip(std::string(2 * kMB, 'x'))), AddClipResult::tooLarge);
    EXPECT_THAT(texts(), ElementsAre("newer", "older"));
    EXPECT_THAT(tooLargeSignals, ElementsAre(2 * kMB));
    // Neither its overflow file nor the history was written.
    EXPECT_TRUE(files.filesUnder(kOverflowDir).empty());
    EXPECT_EQ(files.writeCount(), writes);

    // The same through the background path the monitor's copies take.
    s.addClipInBackground(clip(std::string(2 * kMB, 'y')));
    s.finishWaitingClips();
    EXPECT_THAT(texts(), ElementsAre("newer", "older"));
    EXPECT_EQ(tooLargeSignals.size(), 2u);

    // A clip that fits still trims the oldest as before.
    s.addClip(clip(std::string(kMB - 5, 'z')));
    EXPECT_EQ(s.clips().size(), 2u);
    EXPECT_EQ(s.clips()[1].text, "newer");
}

TEST_F(TooLargeClipTest, LoweringTheTotalLimitBelowTheLargestClipKeepsTheOthers) {
    struct Case {
        const char* name;
        bool largePinned;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        // The large clip goes, alone; the small ones fit and stay.
        {"unpinned", false, {"small 1", "small 2", "small 3"}},
        // A pinned one stays and does not push the others out.
        {"pinned", true, {"small 1", "large", "small 2", "small 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        defaults.remove("maxTotalSizeMB");
        seedHistory({clip("small 1"), sized("large", 3 * kMB, c.largePinned), clip("small 2"),
                     clip("small 3")});
        ClipStore& s = open();
        EXPECT_EQ(s.clipsRemovedByLimits(s.maxClips(), 1), 4 - c.kept.size());
        s.setMaxTotalSizeMB(1);
        EXPECT_EQ(texts(), c.kept);
        EXPECT_EQ(textsOf(savedHistory()), c.kept);
    }
}

TEST_F(TooLargeClipTest, TheCountOfRemovedClipsMatchesWhatTrimmingRemoves) {
    struct Case {
        bool count;  // the clip limit is lowered, else the total size
        std::int64_t value;
        std::size_t removed;
    };
    // Newest first: a, b (1 MB + 1), pinned (0.5 MB), c (3 MB), d.
    const Case cases[] = {{true, 500, 0}, {true, 4, 1},  {true, 2, 3}, {true, 1, 4},
                          {false, 4, 2},  {false, 2, 1}, {false, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.count ? "clips " : "MB ") + std::to_string(c.value));
        defaults.remove("maxClips");
        defaults.remove("maxTotalSizeMB");
        seedHistory({clip("a"), sized("b", kMB + 1), sized("pinned", kMB / 2, true),
                     sized("c", 3 * kMB), clip("d")});
        ClipStore& s = open();
        const std::size_t predicted = c.count ? s.clipsRemovedByLimits(c.value, s.maxTotalSizeMB())
                                              : s.clipsRemovedByLimits(s.maxClips(), c.value);
        EXPECT_EQ(predicted, c.removed);
        if (c.count)
            s.setMaxClips(c.value);
        else
            s.setMaxTotalSizeMB(c.value);
        EXPECT_EQ(5 - s.clips().size(), c.removed);
    }
}

TEST_F(TooLargeClipTest, AnImportedClipLargerThanTheTotalLimitIsLeftOut) {
    defaults.set("maxTotalSizeMB", std::int64_t{1});
    ClipStore& s = open();
    addAll({"mine"});
    watchTooLarge();
    ClipItem huge = clip(std::string(2 * kMB, 'h'));
    ClipItem small = clip("theirs");
    files.putFile("/home/user/import.json",
                  encodeHistory(std::vector<ClipItem>{huge, small}, JsonWriter::Layout::pretty));

    const ImportResult result = s.importHistory("/home/user/import.json");
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.added, 1u);
    EXPECT_EQ(result.tooLarge, 1u);
    EXPECT_THAT(texts(), ElementsAre("mine", "theirs"));
    EXPECT_THAT(tooLargeSignals, ElementsAre(2 * kMB));
}

}  // namespace
}  // namespace kelvaro
