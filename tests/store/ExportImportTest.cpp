#include <gmock/gmock.h>

#include "store/StoreFixture.h"

namespace kelvaro {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class ExportImportTest : public StoreFixture {
protected:
    static constexpr const char* kImportPath = "/home/user/Downloads/history.json";

    // A clip of another machine, created `secondsAgo` before now.
    ClipItem foreign(std::string text, double secondsAgo) const {
        ClipItem c = clip(std::move(text));
        c.createdAt = timeFromUnixSeconds(FakeScheduler::kDefaultStartUnixSeconds - secondsAgo);
        return c;
    }

    void putImport(const std::vector<ClipItem>& clips) {
        files.putFile(kImportPath, encodeHistory(clips, JsonWriter::Layout::pretty));
    }
};

TEST_F(ExportImportTest, ExportingWritesThePrettyHistoryIntoAFolderOfItsOwn) {
    ClipStore& s = open();
    const ExportResult empty = s.exportHistory();
    ASSERT_TRUE(empty.ok()) << empty.error;
    EXPECT_EQ(*empty.location, "/tmp/kelvaro-export-000001/Kelvaro_export_1714555800.json");
    EXPECT_THAT(decodeHistory(fileContent(empty.location->string())).clips, IsEmpty());

    s.addClip(clip("one"));
    s.addClip(clip("two"));
    const int historyWrites = files.writeCount();
    scheduler.advance(61.9);
    const ExportResult exported = s.exportHistory("/home/user/backup.json");
    EXPECT_EQ(*exported.location, "/home/user/backup.json");
    const std::string bytes = fileContent("/home/user/backup.json");
    EXPECT_EQ(bytes, encodeHistory(s.clips(), JsonWriter::Layout::pretty));
    EXPECT_THAT(bytes, HasSubstr("\n"));
    EXPECT_EQ(files.writeCount(), historyWrites + 1);  // the history itself is not saved
    EXPECT_EQ(*s.exportHistory().location,
              "/tmp/kelvaro-export-000002/Kelvaro_export_1714555861.json");
}

TEST_F(ExportImportTest, AFailedExportWriteIsAnError) {
    ClipStore& s = open();
    files.failWrites([](const auto& path) { return path.string().starts_with("/tmp/"); });
    const ExportResult toTemporary = s.exportHistory();
    EXPECT_FALSE(toTemporary.ok());
    EXPECT_THAT(toTemporary.error, Not(IsEmpty()));
    files.failWrites([](const auto& path) { return path == "/home/user/backup.json"; });
    const ExportResult toDestination = s.exportHistory("/home/user/backup.json");
    EXPECT_FALSE(toDestination.ok());
    EXPECT_THAT(toDestination.error, HasSubstr("/home/user/backup.json"));
    EXPECT_FALSE(hasFile("/home/user/backup.json"));
}

// An export is the user's backup: export, clear and import give back every text whole.
TEST_F(ExportImportTest, OverflowClipsTravelWholeAndImportWritesTheirFilesAnew) {
    ClipStore& s = open();
    const std::string large(181 * 1024, 'L');
    s.addClip(clip(large));
    s.addClip(clip("small"));
    const Uuid largeID = s.clips()[1].id;
    const auto exported = s.exportHistory("/home/user/backup.json");
    ASSERT_TRUE(exported.ok());

    // Any reader of the history format reads the whole text, as an inline clip.
    const auto decoded = decodeHistory(fileContent("/home/user/backup.json"));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.clips[1].text, large);
    EXPECT_FALSE(decoded.clips[1].isOverflow);
    EXPECT_FALSE(decoded.clips[1].overflowPath);
    EXPECT_FALSE(decoded.clips[1].overflowByteCount);

    s.clearUnpinned();
    EXPECT_THAT(files.filesUnder(kOverflowDir), IsEmpty());
    EXPECT_EQ(s.importHistory("/home/user/backup.json").added, 2u);
    const ClipItem* back = s.findClip(largeID);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isOverflow);
    EXPECT_EQ(back->overflowByteCount, std::int64_t{181 * 1024});
    EXPECT_EQ(back->text.size(), 4096u);
    EXPECT_EQ(s.clipFullText(*back), large);
    EXPECT_EQ(s.totalByteSize(), 181 * 1024 + 5);
    EXPECT_EQ(savedHistory().size(), 2u);

    // A history whose clip-size limit holds the text keeps it inline.
    s.clearUnpinned();
    s.setMaxClipSizeKB(200);
    s.importHistory("/home/user/backup.json");
    ASSERT_NE(s.findClip(largeID), nullptr);
    EXPECT_FALSE(s.findClip(largeID)->isOverflow);
    EXPECT_EQ(s.findClip(largeID)->text, large);
}

TEST_F(ExportImportTest, AnOverflowClipWhoseFileIsGoneIsExportedAsTheHistoryHasIt) {
    ClipStore& s = open();
    s.addClip(clip(std::string(70000, 'g')));
    const ClipItem kept = s.clips()[0];
    files.remove(*kept.overflowPath);
    s.exportHistory("/home/user/backup.json");
    const auto decoded = decodeHistory(fileContent("/home/user/backup.json"));
    ASSERT_EQ(decoded.clips.size(), 1u);
    EXPECT_TRUE(decoded.clips[0].isOverflow);
    EXPECT_EQ(decoded.clips[0].overflowPath, kept.overflowPath);
    EXPECT_EQ(decoded.clips[0].text, kept.text);
}

TEST_F(ExportImportTest, ReimportingAnExportAddsNothingButStillSaves) {
    ClipStore& s = open();
    s.addClip(clip("one"));
    s.addClip(clip("two"));
    const auto location = s.exportHistory().location;
    const int writes = files.writeCount();
    const ImportResult result = s.importHistory(*location);
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.added, 0u);
    EXPECT_THAT(texts(), ElementsAre("two", "one"));
    EXPECT_EQ(files.writeCount(), writes + 1);
}

TEST_F(ExportImportTest, ImportedClipsKeepTheirFieldsAndAreSortedNewestFirst) {
    ClipItem pinned = foreign("pinned", 300);
    pinned.isPinned = true;
    pinned.customName = "name";
    pinned.useCount = 7;
    pinned.hasEmoji = true;  // taken over, not recomputed
    pinned.type = ClipType::url;
    putImport({foreign("oldest", 900), pinned, foreign("newest", 10)});
    ClipStore& s = open();

    const ImportResult result = s.importHistory(kImportPath);

    EXPECT_EQ(result.added, 3u);
    EXPECT_THAT(texts(), ElementsAre("newest", "pinned", "oldest"));
    const ClipItem& p = s.clips()[1];
    EXPECT_EQ(p.id, pinned.id);
    EXPECT_TRUE(p.isPinned);
    EXPECT_EQ(p.customName, "name");
    EXPECT_EQ(p.useCount, 7);
    EXPECT_TRUE(p.hasEmoji);
    EXPECT_EQ(p.type, ClipType::url);
    EXPECT_THAT(textsOf(savedHistory()), ElementsAre("newest", "pinned", "oldest"));
}

TEST_F(ExportImportTest, OlderClipsGoToTheEndAndEqualTimesKeepExistingClipsFirst) {
    ClipStore& s = open();
    s.addClip(clip("here now"));
    ClipItem sameTime = clip("imported now");
    ClipItem known = s.clips()[0];
    known.text = "the file's version";  // a known id: the history's version stays
    putImport({foreign("old", 3600), sameTime, known});

    EXPECT_EQ(s.importHistory(kImportPath).added, 2u);
    EXPECT_THAT(texts(), ElementsAre("here now", "imported now", "old"));
}

TEST_F(ExportImportTest, ImportingTrimsToTheLimitsAndDeletesOnlyThisMachinesFiles) {
    ClipStore& s = open();
    s.addClip(clip(std::string(70000, 'o')));  // an overflow clip of this machine, now
    const std::string ownFile = *s.clips()[0].overflowPath;
    s.setMaxClips(3);

    ClipItem pinnedOld = foreign("pinned old", 5000);
    pinnedOld.isPinned = true;
    ClipItem elsewhere = foreign("shortened", 4000);
    elsewhere.isOverflow = true;
    elsewhere.overflowPath = "/home/user/notes.txt";  // a file of the user's, not ours
    elsewhere.overflowByteCount = 9;
    files.putFile("/home/user/notes.txt", "my notes!");
    // Two newer clips push this machine's clip and the foreign overflow clip past the limit.
    putImport({foreign("new 1", -10), foreign("new 2", -20), pinnedOld, elsewhere});

    EXPECT_EQ(s.importHistory(kImportPath).added, 4u);
    EXPECT_THAT(texts(), ElementsAre("new 2", "new 1", "pinned old"));
    EXPECT_FALSE(hasFile(ownFile));
    EXPECT_EQ(fileContent("/home/user/notes.txt"), "my notes!");
}

TEST_F(ExportImportTest, AnOverflowFileNamedByTwoClipsStaysUntilTheLastOfThemGoes) {
    ClipStore& s = open();
    s.addClip(clip(std::string(70000, 'o')));
    const ClipItem own = s.clips()[0];
    const std::string sharedFile = *own.overflowPath;
    // The same clip under another id, as an edited export or one from another profile holds it.
    ClipItem twin = own;
    twin.id = Uuid::random();
    twin.createdAt = timeFromUnixSeconds(FakeScheduler::kDefaultStartUnixSeconds - 60);
    putImport({twin});
    s.setMaxClips(1);  // the older twin is trimmed at once by the import

    EXPECT_EQ(s.importHistory(kImportPath).added, 1u);
    ASSERT_EQ(s.clips().size(), 1u);
    EXPECT_EQ(s.clips()[0].id, own.id);
    EXPECT_EQ(s.clipFullText(s.clips()[0]), std::string(70000, 'o'));

    // Back with both clips: deleting one keeps the file for the other; deleting that one too
    // removes it.
    s.setMaxClips(50);
    EXPECT_EQ(s.importHistory(kImportPath).added, 1u);
    ASSERT_EQ(s.clips().size(), 2u);
    s.deleteClip(own.id);
    EXPECT_TRUE(hasFile(sharedFile));
    EXPECT_EQ(s.clipFullText(s.clips()[0]), std::string(70000, 'o'));
    s.deleteOverflowFile(s.clips()[0]);  // the public step alone, with no other clip naming it
    EXPECT_FALSE(hasFile(sharedFile));
}

TEST_F(ExportImportTest, AFileThatCannotBeUsedChangesNothing) {
    ClipItem good = foreign("good", 10);
    std::string badType =
        encodeHistory(std::vector<ClipItem>{good, foreign("image", 5)}, JsonWriter::Layout::pretty);
    badType.replace(badType.rfind("plainText"), 9, "image");
    std::string fractional =
        encodeHistory(std::vector<ClipItem>{good}, JsonWriter::Layout::compact);
    fractional.replace(fractional.find("Z\""), 2, ".5Z\"");

    const std::vector<std::pair<std::string, std::optional<std::string>>> candidates{
        {"a type outside the five", badType},
        {"a date with a fraction of a second", fractional},
        {"malformed JSON", std::string("[{")},
        {"no file at all", std::nullopt},
    };
    ClipStore& s = open();
    s.addClip(clip("kept"));
    for (const auto& [name, content] : candidates) {
        SCOPED_TRACE(name);
        files.remove(kImportPath);
        if (content) files.putFile(kImportPath, *content);
        const int writes = files.writeCount();
        recordChanges();

        const ImportResult result = s.importHistory(kImportPath);

        EXPECT_FALSE(result.ok());
        EXPECT_THAT(result.error, Not(IsEmpty()));
        EXPECT_EQ(result.added, 0u);
        EXPECT_THAT(texts(), ElementsAre("kept"));
        EXPECT_EQ(files.writeCount(), writes);
        EXPECT_THAT(recorded(), IsEmpty());
    }
}

TEST_F(ExportImportTest, AFifoADeviceOrAHugeFileIsRefusedWithoutBeingRead) {
    ClipStore& s = open();
    s.addClip(clip("kept"));
    files.putSpecialFile("/home/user/fifo");
    files.putSpecialFile("/dev/zero");
    files.putHugeFile("/home/user/huge.json", std::uintmax_t{8} << 30);
    const std::pair<const char*, const char*> cases[] = {
        {"/home/user/fifo", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {"/home/user/huge.json", "larger than"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        const ImportResult result = s.importHistory(path);
        EXPECT_FALSE(result.ok());
        EXPECT_THAT(result.error, HasSubstr(path));
        EXPECT_THAT(result.error, HasSubstr(reason));
        EXPECT_THAT(texts(), ElementsAre("kept"));
    }
}

TEST_F(ExportImportTest, AHistoryFileFromAnotherMachineImportsLikeAnExport) {
    putImport({foreign("b", 1), foreign("a", 2)});
    files.putFile(kImportPath, encodeHistory(decodeHistory(fileContent(kImportPath)).clips,
                                             JsonWriter::Layout::compact));
    ClipStore& s = open();
    EXPECT_EQ(s.importHistory(kImportPath).added, 2u);
    EXPECT_THAT(texts(), ElementsAre("b", "a"));
}

}  // namespace
}  // namespace kelvaro
