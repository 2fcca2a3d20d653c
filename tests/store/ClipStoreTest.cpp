#include <gmock/gmock.h>

#include <functional>

#include "settings/SettingsCatalogue.h"
#include "store/StoreFixture.h"
#include "support/ClipFields.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class ClipStoreTest : public StoreFixture {};

// ---- Adding and the duplicate rule ------------------------------------------------------------

TEST_F(ClipStoreTest, AddedClipGoesInFrontOfEverythingAndIsSaved) {
    ClipStore& s = open();
    EXPECT_EQ(s.addClip(clip("one")), AddClipResult::added);
    s.togglePin(s.clips()[0].id);
    EXPECT_EQ(s.addClip(clip("two")), AddClipResult::added);

    EXPECT_THAT(texts(), ElementsAre("two", "one"));
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("two", "one"));
    EXPECT_TRUE(savedHistory()[1].isPinned);
}

TEST_F(ClipStoreTest, OnlyTheNewestUnpinnedClipCountsAsARepeat) {
    ClipStore& s = open();
    s.addClip(clip("older"));
    s.addClip(clip("newest"));
    s.addClip(clip("pinned"));
    s.togglePin(s.clips()[0].id);
    const int writes = files.writeCount();

    // Equal to the newest unpinned clip, behind a pinned one: dropped, nothing saved.
    EXPECT_EQ(s.addClip(clip("newest")), AddClipResult::duplicate);
    EXPECT_EQ(files.writeCount(), writes);
    EXPECT_EQ(s.clips()[1].useCount, 0);

    // Equal to an older clip: a second entry at the top, the older one stays.
    EXPECT_EQ(s.addClip(clip("older")), AddClipResult::added);
    EXPECT_THAT(texts(), ElementsAre("older", "pinned", "newest", "older"));

    // Equal to a pinned clip only: added.
    EXPECT_EQ(s.addClip(clip("pinned")), AddClipResult::added);
    EXPECT_EQ(s.clips().size(), 5u);
}

TEST_F(ClipStoreTest, WithEveryClipPinnedAnyTextIsAdded) {
    ClipStore& s = open();
    s.addClip(clip("same"));
    s.togglePin(s.clips()[0].id);
    EXPECT_EQ(s.addClip(clip("same")), AddClipResult::added);
    EXPECT_THAT(texts(), ElementsAre("same", "same"));
}

TEST_F(ClipStoreTest, AddingDecidesHasEmojiFromTheText) {
    ClipStore& s = open();
    ClipItem flagged = clip("plain words");
    flagged.hasEmoji = true;  // whatever the caller says
    s.addClip(flagged);
    s.addClip(clip("party \xF0\x9F\x8E\x89"));
    EXPECT_TRUE(s.clips()[0].hasEmoji);
    EXPECT_FALSE(s.clips()[1].hasEmoji);
}

// ---- Pin, rename, use, clear, delete ----------------------------------------------------------

TEST_F(ClipStoreTest, PinRenameAndUseKeepTheOrder) {
    ClipStore& s = open();
    for (const char* t : {"c", "b", "a"}) s.addClip(clip(t));
    const Uuid b = s.clips()[1].id;

    s.togglePin(b);
    s.renameClip(b, "name");
    s.markUsed(b);
    scheduler.advance(5);
    s.markUsed(b);

    EXPECT_THAT(texts(), ElementsAre("a", "b", "c"));
    const ClipItem& used = s.clips()[1];
    EXPECT_TRUE(used.isPinned);
    EXPECT_EQ(used.customName, "name");
    EXPECT_EQ(used.useCount, 2);
    EXPECT_EQ(s.lastUsedID(), b);
    EXPECT_EQ(s.lastUsedTimestamp(), scheduler.now());
    EXPECT_EQ(savedHistory()[1].useCount, 2);

    s.togglePin(b);
    EXPECT_FALSE(s.clips()[1].isPinned);
}

TEST_F(ClipStoreTest, RenamingToNothingRemovesTheNameAndSpacesStay) {
    ClipStore& s = open();
    s.addClip(clip("x"));
    const Uuid id = s.clips()[0].id;
    s.renameClip(id, "   ");
    EXPECT_EQ(s.clips()[0].customName, "   ");
    s.renameClip(id, "");
    EXPECT_EQ(s.clips()[0].customName, std::nullopt);
    EXPECT_EQ(savedHistory()[0].customName, std::nullopt);
}

TEST_F(ClipStoreTest, ClearingKeepsPinnedClipsInOrderAndDeletesOnlyRemovedOverflowFiles) {
    ClipStore& s = open();
    s.setMaxClipSizeKB(1);
    const std::string big(2000, 'x');
    // Clips 0, 4 and 8 are overflow clips; the list shows clip 11 first.
    for (int i = 0; i < 12; ++i) {
        s.addClip(clip(i % 4 == 0 ? big + std::to_string(i) : "clip " + std::to_string(i)));
    }
    for (std::size_t index : {4u, 7u, 11u}) s.togglePin(s.clips()[index].id);  // clips 7, 4, 0
    ASSERT_EQ(files.filesUnder(kOverflowDir).size(), 3u);
    const std::string removedFile = *s.clips()[3].overflowPath;  // clip 8

    s.clearUnpinned();

    EXPECT_THAT(texts(), ElementsAre("clip 7", big + "4", big + "0"));
    EXPECT_EQ(files.filesUnder(kOverflowDir).size(), 2u);
    EXPECT_FALSE(hasFile(removedFile));
    EXPECT_EQ(savedHistory().size(), 3u);
    EXPECT_EQ(s.totalByteSize(), 6 + 2 * 2001);
}

TEST_F(ClipStoreTest, DeletingRemovesEveryClipWithTheIdAndItsOverflowFile) {
    ClipStore& s = open();
    s.setMaxClipSizeKB(1);
    s.addClip(clip("keep"));
    s.addClip(clip(std::string(3000, 'y')));
    const ClipItem big = s.clips()[0];
    ASSERT_TRUE(hasFile(*big.overflowPath));

    s.deleteClip(big.id);

    EXPECT_THAT(texts(), ElementsAre("keep"));
    EXPECT_FALSE(hasFile(*big.overflowPath));
    EXPECT_EQ(s.totalByteSize(), 4);
    EXPECT_EQ(savedHistory().size(), 1u);
}

TEST_F(ClipStoreTest, DeletingAnIdHeldTwiceRemovesBoth) {
    ClipItem twin = clip("twin");
    ClipItem other = clip("other");
    ClipItem again = twin;
    again.text = "twin again";
    seedHistory({twin, other, again});
    ClipStore& s = open();
    s.deleteClip(twin.id);
    EXPECT_THAT(texts(), ElementsAre("other"));
    EXPECT_EQ(s.totalByteSize(), 5);
}

TEST_F(ClipStoreTest, OperationsOnAnUnknownIdDoNothingAtAll) {
    ClipStore& s = open();
    s.addClip(clip("x"));
    const Uuid unknown = Uuid::random();
    const std::vector<std::function<void()>> operations{
        [&] { s.togglePin(unknown); }, [&] { s.renameClip(unknown, "n"); },
        [&] { s.markUsed(unknown); }, [&] { s.deleteClip(unknown); }};
    const int writes = files.writeCount();
    recordChanges();
    for (const auto& operation : operations) operation();
    EXPECT_EQ(files.writeCount(), writes);
    EXPECT_THAT(recorded(), IsEmpty());
    EXPECT_EQ(s.lastUsedID(), std::nullopt);
    EXPECT_EQ(s.findClip(unknown), nullptr);
}

TEST_F(ClipStoreTest, ChangesAreAnnouncedByProperty) {
    ClipStore& s = open();
    recordChanges();
    s.addClip(clip("x"));
    const Uuid id = s.clips()[0].id;
    s.markUsed(id);
    s.markUsed(id);  // lastUsedID already names it
    s.setPanelSearch("q");
    s.setPanelSearch("q");
    s.setSelectedClipID(id);
    s.raisePanelOpenCount();
    s.setMaxClips(10);
    s.setMaxClipSizeKB(10);
    s.setMaxTotalSizeMB(10);
    EXPECT_THAT(
        recorded(),
        ElementsAre(StoreProperty::clips, StoreProperty::clips, StoreProperty::lastUsedID,
                    StoreProperty::clips, StoreProperty::panelSearch, StoreProperty::selectedClipID,
                    StoreProperty::panelOpenCount, StoreProperty::maxClips,
                    StoreProperty::maxClipSizeKB, StoreProperty::maxTotalSizeMB));
    EXPECT_EQ(s.panelOpenCount(), 1);
}

// ---- The history file --------------------------------------------------------------------------

TEST_F(ClipStoreTest, CreatesItsFoldersAndSavesCompactlyWhatTheCodecWrites) {
    ClipStore& s = open();
    EXPECT_EQ(s.fileURL(), kHistoryPath);
    EXPECT_EQ(s.overflowDir(), kOverflowDir);
    EXPECT_TRUE(files.exists(kDataDir));
    EXPECT_TRUE(files.exists(kOverflowDir));

    ClipItem named = clip("first \"quoted\"\nline", ClipType::code);
    named.sourceApp = "Editor";
    s.addClip(named);
    s.addClip(clip("second"));
    s.renameClip(s.clips()[1].id, "my name");
    // The cached objects of unchanged clips and the fresh ones join into the codec's document.
    EXPECT_EQ(fileContent(kHistoryPath), encodeHistory(s.clips(), JsonWriter::Layout::compact));
}

TEST_F(ClipStoreTest, ARestartLoadsTheSameListWithoutSavingOrTrimming) {
    ClipStore& s = open();
    scheduler.advance(0.75);  // a fraction of a second, dropped on writing
    ClipItem first = clip("first", ClipType::url);
    first.sourceApp = "Browser";
    s.addClip(first);
    s.addClip(clip("second"));
    s.renameClip(s.clips()[0].id, "n");
    s.togglePin(s.clips()[1].id);
    const std::vector<ClipItem> before = s.clips();

    defaults.set("maxClips", std::int64_t{1});
    const int writes = files.writeCount();
    ClipStore& reopened = open();

    ASSERT_EQ(reopened.clips().size(), 2u);
    EXPECT_EQ(files.writeCount(), writes);
    for (std::size_t i = 0; i < before.size(); ++i) {
        ClipItem expected = before[i];
        expected.createdAt = timeFromUnixSeconds(FakeScheduler::kDefaultStartUnixSeconds);
        expectSameFields(reopened.clips()[i], expected);
    }
}

TEST_F(ClipStoreTest, AFailedSaveKeepsTheListAndIsLoggedOncePerStreak) {
    ClipStore& s = open();
    const auto saveFailures = [&] {
        return std::count_if(files.logLines().begin(), files.logLines().end(), [](const auto& l) {
            return l.find("could not save the history") != std::string::npos;
        });
    };
    files.failWrites([](const auto& path) { return path == kHistoryPath; });
    for (const char* t : {"a", "b", "c"}) s.addClip(clip(t));
    EXPECT_EQ(s.clips().size(), 3u);
    EXPECT_FALSE(hasFile(kHistoryPath));
    EXPECT_EQ(saveFailures(), 1);
    EXPECT_THAT(files.logLines()[0], StartsWith("Kelvaro: "));

    files.failNothing();
    s.addClip(clip("d"));
    EXPECT_EQ(savedHistory().size(), 4u);

    files.failWrites([](const auto&) { return true; });
    s.addClip(clip("e"));
    s.addClip(clip("f"));
    EXPECT_EQ(saveFailures(), 2);
    EXPECT_EQ(savedHistory().size(), 4u);  // the old file stays whole
}

TEST_F(ClipStoreTest, WithoutAnApplicationSupportFolderTheHistoryLivesInMemory) {
    files.setApplicationSupportDirectory("");
    ClipStore& s = open();
    ASSERT_EQ(files.logLines().size(), 1u);
    EXPECT_THAT(files.logLines()[0], StartsWith("Kelvaro: "));
    EXPECT_TRUE(s.fileURL().empty());

    EXPECT_EQ(s.addClip(clip("kept")), AddClipResult::added);
    ClipItem big = clip(std::string(70000, 'z'));
    const Uuid bigID = big.id;
    EXPECT_EQ(s.addClip(big), AddClipResult::overflowWriteFailed);
    EXPECT_THAT(texts(), ElementsAre("kept"));
    EXPECT_EQ(files.writeCount(), 0);
    EXPECT_THAT(files.logLines().back(),
                StartsWith("Kelvaro: overflow write failed for clip " + bigID.toString() + ": "));
}

// ---- Reading the history ahead of the store
// ------------------------------------------------------

// A history read on a thread of its own while the application starts is the history the store
// would have read itself; an unusable one is kept aside as well, and a preload of another file
// is passed over.
TEST_F(ClipStoreTest, APreloadedHistoryIsTheOneTheStoreWouldRead) {
    ClipItem pinned = clip("pinned");
    pinned.isPinned = true;
    seedHistory({clip("newest"), pinned, clip("oldest")});
    HistoryPreload preload(files, kHistoryPath);
    store = std::make_unique<ClipStore>(scheduler, files, settings, &preload);
    EXPECT_THAT(textsOf(store->clips()), ElementsAre("newest", "pinned", "oldest"));
    EXPECT_TRUE(store->clips()[1].isPinned);
    EXPECT_EQ(store->totalByteSize(), 18);

    files.putFile(kHistoryPath, "garbage");
    HistoryPreload broken(files, kHistoryPath);
    store = std::make_unique<ClipStore>(scheduler, files, settings, &broken);
    EXPECT_THAT(store->clips(), IsEmpty());
    store->addClip(clip("new"));
    EXPECT_EQ(fileContent(std::string(kHistoryPath) + ".broken-1714555800"), "garbage");

    seedHistory({clip("kept")});
    HistoryPreload elsewhere(files, "/home/user/other.json");
    store = std::make_unique<ClipStore>(scheduler, files, settings, &elsewhere);
    EXPECT_THAT(textsOf(store->clips()), ElementsAre("kept"));
}

// ---- Preserving a history file that cannot be used ----------------------------------------------

TEST_F(ClipStoreTest, AnUndecodableHistoryIsMovedAsideBeforeTheFirstSave) {
    const std::string broken = R"([{"id":"not a uuid"}])";
    files.putFile(kHistoryPath, broken);
    ClipStore& s = open();
    EXPECT_THAT(s.clips(), IsEmpty());
    EXPECT_EQ(fileContent(kHistoryPath), broken);  // opening alone touches nothing
    EXPECT_THAT(files.logLines(), IsEmpty());

    s.addClip(clip("new"));

    const std::string aside = std::string(kHistoryPath) + ".broken-1714555800";
    EXPECT_EQ(fileContent(aside), broken);
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("new"));
    ASSERT_EQ(files.logLines().size(), 1u);
    EXPECT_THAT(files.logLines()[0], StartsWith("Kelvaro: "));
    EXPECT_THAT(files.logLines()[0], HasSubstr(aside));

    s.addClip(clip("newer"));  // moved once only
    EXPECT_EQ(files.filesUnder(kDataDir).size(), 2u);
}

TEST_F(ClipStoreTest, AnUnreadableHistoryIsMovedAsideUnderAFreeName) {
    files.putFile(kHistoryPath, "[]");
    const std::string taken = std::string(kHistoryPath) + ".broken-1714555800";
    files.putFile(taken, "earlier");
    files.failReads([](const auto& path) { return path == kHistoryPath; });
    ClipStore& s = open();
    files.failNothing();

    s.addClip(clip("new"));

    EXPECT_EQ(fileContent(taken), "earlier");
    EXPECT_EQ(fileContent(taken + "-2"), "[]");
    EXPECT_EQ(savedHistory().size(), 1u);
}

TEST_F(ClipStoreTest, WhileAnUnusableHistoryCannotBeMovedNothingIsWrittenOverIt) {
    files.putFile(kHistoryPath, "garbage");
    files.failMovesAside([](const auto&) { return true; });
    ClipStore& s = open();
    s.addClip(clip("a"));
    s.addClip(clip("b"));
    EXPECT_EQ(fileContent(kHistoryPath), "garbage");
    EXPECT_EQ(s.clips().size(), 2u);
    EXPECT_EQ(files.logLines().size(), 1u);

    files.failNothing();
    s.addClip(clip("c"));
    EXPECT_EQ(fileContent(std::string(kHistoryPath) + ".broken-1714555800"), "garbage");
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("c", "b", "a"));
}

TEST_F(ClipStoreTest, AHistoryWithAnUnknownTypeStartsEmpty) {
    ClipItem good = clip("fine");
    std::string json = encodeHistory(std::vector<ClipItem>{good}, JsonWriter::Layout::compact);
    json.replace(json.find("plainText"), 9, "image");
    files.putFile(kHistoryPath, json);
    EXPECT_THAT(open().clips(), IsEmpty());
}

// ---- Overflow storage
// ----------------------------------------------------------------------------

TEST_F(ClipStoreTest, ATextOverTheClipSizeLimitGoesToAnOverflowFile) {
    ClipStore& s = open();
    s.addClip(clip(std::string(65536, 'a')));
    EXPECT_FALSE(s.clips()[0].isOverflow);
    EXPECT_THAT(files.filesUnder(kOverflowDir), IsEmpty());

    ClipItem big = clip(std::string(65537, 'b'), ClipType::code);
    big.sourceApp = "Terminal";
    s.addClip(big);

    const ClipItem& stored = s.clips()[0];
    const std::string path = std::string(kOverflowDir) + "/" + big.id.toString() + ".txt";
    EXPECT_TRUE(stored.isOverflow);
    EXPECT_EQ(stored.overflowPath, path);
    EXPECT_EQ(stored.overflowByteCount, 65537);
    EXPECT_EQ(stored.text, std::string(4096, 'b'));
    EXPECT_EQ(stored.type, ClipType::code);
    EXPECT_EQ(stored.sourceApp, "Terminal");
    EXPECT_EQ(fileContent(path), big.text);
    EXPECT_EQ(s.clipFullText(stored), big.text);
    EXPECT_EQ(s.totalByteSize(), 65536 + 65537);
    EXPECT_TRUE(savedHistory()[0].isOverflow);

    // Never a duplicate: the same large text twice gives two clips with two files.
    s.addClip(clip(big.text));
    EXPECT_EQ(files.filesUnder(kOverflowDir).size(), 2u);
}

TEST_F(ClipStoreTest, AnOverflowClipKeepsThirtyLinesAndDecidesEmojiOnThem) {
    ClipStore& s = open();
    s.setMaxClipSizeKB(1);
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + " is short\n";
    lines += "\xF0\x9F\x98\x80";  // an emoji past the kept lines
    s.addClip(clip(lines));

    const ClipItem& stored = s.clips()[0];
    std::string expected;
    for (int i = 0; i < 30; ++i) expected += "line " + std::to_string(i) + " is short\n";
    EXPECT_EQ(stored.text, expected);
    EXPECT_EQ(stored.overflowByteCount, static_cast<std::int64_t>(lines.size()));
    EXPECT_FALSE(stored.hasEmoji);
}

TEST_F(ClipStoreTest, AFailedOverflowWriteDropsTheClipWithOneLogLine) {
    ClipStore& s = open();
    s.addClip(clip("small"));
    const int writes = files.writeCount();
    files.failWrites([](const auto& path) { return path.parent_path() == kOverflowDir; });
    ClipItem big = clip(std::string(70000, 'q'));

    EXPECT_EQ(s.addClip(big), AddClipResult::overflowWriteFailed);

    EXPECT_THAT(texts(), ElementsAre("small"));
    EXPECT_EQ(files.writeCount(), writes);
    ASSERT_EQ(files.logLines().size(), 1u);
    EXPECT_EQ(files.logLines()[0], "Kelvaro: overflow write failed for clip " + big.id.toString() +
                                       ": " + std::string(kOverflowDir) + "/" + big.id.toString() +
                                       ".txt: Permission denied");
}

// ---- Overflow files written in the background
// ----------------------------------------------------------------------------

// Copies are added in the order they were made, each once the overflow write before it ended.
TEST_F(ClipStoreTest, ClipsHandedOverWhileAnOverflowFileIsWrittenWaitTheirTurn) {
    ClipStore& s = open();
    s.addClip(clip("older"));
    files.holdBackgroundWrites(true);
    const ClipItem first = clip(std::string(70000, 'f'));
    const ClipItem second = clip(std::string(70000, 's'));
    int announced = 0;
    const Subscription subscription = s.changed.connect([&](StoreProperty property) {
        if (property == StoreProperty::clips) ++announced;
    });

    s.addClipInBackground(first);
    s.addClipInBackground(clip("small"));
    s.addClipInBackground(clip("small"));  // a repeat of the copy before it once that is added
    s.addClipInBackground(second);

    EXPECT_THAT(texts(), ElementsAre("older"));
    EXPECT_EQ(files.heldBackgroundWrites(), 1u);
    EXPECT_EQ(announced, 0);
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("older"));

    s.finishWaitingClips();

    ASSERT_EQ(s.clips().size(), 4u);
    EXPECT_EQ(s.clips()[0].id, second.id);
    EXPECT_EQ(s.clips()[1].text, "small");
    EXPECT_EQ(s.clips()[2].id, first.id);
    EXPECT_EQ(s.clips()[2].text, std::string(4096, 'f'));
    EXPECT_EQ(s.clipFullText(s.clips()[2]), first.text);
    EXPECT_EQ(s.clipFullText(s.clips()[0]), second.text);
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(savedHistory().size(), 4u);
}

TEST_F(ClipStoreTest, AFailedBackgroundOverflowWriteDropsTheClipAndTheNextOnesFollow) {
    ClipStore& s = open();
    files.holdBackgroundWrites(true);
    files.failWrites([](const auto& path) { return path.parent_path() == kOverflowDir; });
    const ClipItem big = clip(std::string(70000, 'q'));
    s.addClipInBackground(big);
    s.addClipInBackground(clip("after"));

    s.finishWaitingClips();

    EXPECT_THAT(texts(), ElementsAre("after"));
    EXPECT_THAT(files.filesUnder(kOverflowDir), IsEmpty());
    ASSERT_EQ(files.logLines().size(), 1u);
    EXPECT_EQ(files.logLines()[0], "Kelvaro: overflow write failed for clip " + big.id.toString() +
                                       ": " + std::string(kOverflowDir) + "/" + big.id.toString() +
                                       ".txt: Permission denied");
}

// Clips still waiting were copied before: clearing takes them too, and adding at once comes
// after them.
TEST_F(ClipStoreTest, ClearingAndAddingAtOnceKeepTheOrderOfTheWaitingClips) {
    ClipStore& s = open();
    files.holdBackgroundWrites(true);
    s.addClipInBackground(clip(std::string(70000, 'c')));
    s.addClipInBackground(clip("cleared too"));
    s.clearUnpinned();
    s.finishWaitingClips();
    EXPECT_THAT(texts(), IsEmpty());
    EXPECT_THAT(files.filesUnder(kOverflowDir), IsEmpty());

    s.addClipInBackground(clip(std::string(70000, 'w')));
    s.addClipInBackground(clip("waiting"));
    EXPECT_EQ(s.addClip(clip("at once")), AddClipResult::added);
    EXPECT_EQ(files.filesUnder(kOverflowDir).size(), 1u);
    ASSERT_EQ(s.clips().size(), 3u);
    EXPECT_EQ(s.clips()[0].text, "at once");
    EXPECT_EQ(s.clips()[1].text, "waiting");
    EXPECT_TRUE(s.clips()[2].isOverflow);
}

TEST_F(ClipStoreTest, AMissingOverflowFileGivesTheShortenedText) {
    ClipStore& s = open();
    s.addClip(clip(std::string(70000, 'm')));
    const ClipItem stored = s.clips()[0];
    files.remove(*stored.overflowPath);
    EXPECT_EQ(s.clipFullText(stored), std::string(4096, 'm'));
    s.deleteClip(stored.id);  // finds nothing to remove, still deletes the clip
    EXPECT_THAT(s.clips(), IsEmpty());
}

// Overflow paths come from files the user may import or edit: only a file directly in the
// store's own overflow folder is ever read or removed.
TEST_F(ClipStoreTest, AnOverflowPathOutsideTheOverflowFolderIsNeverReadOrRemoved) {
    const std::vector<std::string> outside{
        "/home/user/secret.txt",
        std::string(kOverflowDir) + "/../clips.json",
        std::string(kOverflowDir) + "/sub/file.txt",
        std::string(kOverflowDir) + "/",
        std::string(kOverflowDir) + "/..",
        std::string(kOverflowDir),
        "overflow/relative.txt",
        std::string(kOverflowDir) + "/a.txt" + std::string(1, '\0') + "/../../../secret.txt",
    };
    for (const std::string& path : outside) {
        SCOPED_TRACE(path);
        files = FakeFiles();
        ClipItem c = clip("short text");
        c.isOverflow = true;
        c.overflowPath = path;
        c.overflowByteCount = 100;
        seedHistory({c});
        files.putFile("/home/user/secret.txt", "secret");
        files.putFile(std::string(kOverflowDir) + "/sub/file.txt", "nested");
        ClipStore& s = open();

        EXPECT_EQ(s.clipFullText(s.clips()[0]), "short text");
        s.deleteClip(c.id);
        EXPECT_TRUE(hasFile("/home/user/secret.txt"));
        EXPECT_TRUE(hasFile(std::string(kOverflowDir) + "/sub/file.txt"));
        EXPECT_THAT(s.clips(), IsEmpty());
        EXPECT_EQ(savedHistory().size(), 0u);  // the history file itself survived as well
    }
}

// A symbolic link in the overflow folder's place (to anywhere) is not followed: the files behind
// it are neither read nor removed, and no overflow file is written through it.
TEST_F(ClipStoreTest, ALinkInThePlaceOfTheOverflowFolderLeadsNowhere) {
    const std::string elsewhere = "/home/user/elsewhere";
    files.putFolderLink(kOverflowDir, elsewhere);
    const Uuid id = Uuid::random();
    const std::string name = id.toString() + ".txt";
    files.putFile(elsewhere + "/" + name, "outside text");
    const std::string orphanName = Uuid::random().toString() + ".txt";
    files.putFile(elsewhere + "/" + orphanName, "not the store's");
    ClipItem c = clip("short");
    c.id = id;
    c.isOverflow = true;
    c.overflowPath = std::string(kOverflowDir) + "/" + name;
    seedHistory({c});

    ClipStore& s = open();
    EXPECT_EQ(s.clipFullText(s.clips()[0]), "short");
    s.deleteClip(id);
    EXPECT_EQ(fileContent(elsewhere + "/" + name), "outside text");
    EXPECT_EQ(fileContent(elsewhere + "/" + orphanName), "not the store's");
    EXPECT_EQ(s.addClip(clip(std::string(70000, 'o'))), AddClipResult::overflowWriteFailed);
    EXPECT_EQ(files.filesUnder(elsewhere).size(), 2u);
}

// A kill between an overflow file's write and the save of the history leaves a file no clip
// names; the next start removes it, and only such files.
TEST_F(ClipStoreTest, StartRemovesTheOverflowFilesNoClipNames) {
    const auto named = [&](const std::string& folder) {
        ClipItem c = clip("short");
        c.isOverflow = true;
        c.overflowPath = folder + "/" + c.id.toString() + ".txt";
        return c;
    };
    const ClipItem kept = named(kOverflowDir);
    const ClipItem moved = named("/old/home/com.KEL.Kelvaro/overflow");  // a history moved here
    seedHistory({kept, moved});
    const std::string dir = std::string(kOverflowDir) + "/";
    const std::string orphan = dir + Uuid::random().toString() + ".txt";
    const std::vector<std::string> survivors{dir + kept.id.toString() + ".txt",
                                             dir + moved.id.toString() + ".txt", dir + "notes.txt",
                                             dir + Uuid::random().toString() + ".json"};
    for (const std::string& path : survivors) files.putFile(path, "text");
    files.putFile(orphan, "the text of a copy the history never named");

    ClipStore& s = open();
    EXPECT_FALSE(hasFile(orphan));
    for (const std::string& path : survivors) EXPECT_TRUE(hasFile(path)) << path;
    EXPECT_EQ(s.clipFullText(s.clips()[0]), "text");

    // A history that cannot be read may name every file: nothing is removed then.
    files.putFile(kHistoryPath, "[{broken");
    files.putFile(orphan, "again");
    open();
    EXPECT_TRUE(hasFile(orphan));
}

TEST_F(ClipStoreTest, AnOverflowPathSpelledLooselyInsideTheFolderIsUsed) {
    const std::string file = std::string(kOverflowDir) + "/X.txt";
    ClipItem c = clip("short");
    c.isOverflow = true;
    c.overflowPath = std::string(kDataDir) + "/./overflow//X.txt";
    seedHistory({c});
    files.putFile(file, "the full text");
    ClipStore& s = open();
    EXPECT_EQ(s.clipFullText(s.clips()[0]), "the full text");
    s.deleteClip(c.id);
    EXPECT_FALSE(hasFile(file));
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

class FileCopyTest : public StoreFixture {};

TEST_F(FileCopyTest, TheFilesOfOneCopyAreOneChangeNewestLast) {
    ClipStore& s = open();
    s.addClip(clip("/home/user/a"));
    recordChanges();
    const int writes = files.writeCount();
    std::vector<ClipItem> copy;
    for (const char* path : {"/home/user/a", "/home/user/b", "/home/user/b", "/home/user/c"}) {
        copy.push_back(clip(path, ClipType::file));
    }
    EXPECT_EQ(s.addFileClips(std::move(copy)), 0u);
    // The first repeats the newest clip and the third the one before it, as one by one.
    EXPECT_EQ(texts(), (std::vector<std::string>{"/home/user/c", "/home/user/b", "/home/user/a"}));
    EXPECT_EQ(files.writeCount(), writes + 1) << "one save";
    EXPECT_EQ(recorded(), std::vector<StoreProperty>{StoreProperty::clips});
    EXPECT_EQ(textsOf(savedHistory()), texts());
}

TEST_F(FileCopyTest, ACopyOfMoreFilesThanTheHistoryHoldsKeepsTheNewest) {
    defaults.set(keys::maxClips, std::int64_t{100});
    ClipStore& s = open();
    s.addClip(clip("older"));
    std::vector<ClipItem> copy;
    for (int i = 0; i < 100000; ++i)
        copy.push_back(clip("/data/file" + std::to_string(i), ClipType::file));
    EXPECT_EQ(s.addFileClips(std::move(copy)), 99900u);
    ASSERT_EQ(s.clips().size(), 100u);
    EXPECT_EQ(s.clips().front().text, "/data/file99999");
    EXPECT_EQ(s.clips().back().text, "/data/file99900");
}

}  // namespace
}  // namespace kelvaro
