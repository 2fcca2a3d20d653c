#include "store/HistoryEncoderPool.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "store/HistoryCodec.h"

namespace kelvaro {
namespace {

// A history of `count` clips with every kind of field and text: escapes, non-ASCII, text that is
// not UTF-8, now and then one long enough to be written in slices.
std::vector<ClipRecord> sampleRecords(std::size_t count) {
    std::mt19937 random(5);
    const std::string pieces[] = {"plain words ",     "line\n",       "\"quoted\" ",
                                  "C:\\path ",        "caf\xC3\xA9 ", "\xE6\x97\xA5\xE6\x9C\xAC ",
                                  "\xF0\x9F\x98\x80", "broken\xFF ",  "\t"};
    std::vector<ClipRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        ClipItem& clip = records[i].clip;
        const std::size_t length = i % 97 == 0 ? 40000 : 200 + random() % 2000;
        while (clip.text.size() < length) clip.text += pieces[random() % std::size(pieces)];
        clip.type = static_cast<ClipType>(random() % 5);
        if (i % 3 == 0) clip.sourceApp = "Text Editor";
        if (i % 7 == 0) clip.customName = "Name \"" + std::to_string(i) + "\"";
        clip.createdAt = TimePoint(std::chrono::seconds(1714555800 - 37 * static_cast<long>(i)));
        clip.isPinned = i % 11 == 0;
        clip.useCount = static_cast<std::int64_t>(i);
        if (i % 13 == 0) {
            clip.isOverflow = true;
            clip.overflowPath = "/home/user/overflow/" + clip.id.toString() + ".txt";
            clip.overflowByteCount = 100000 + static_cast<std::int64_t>(i);
        }
        clip.hasEmoji = i % 2 == 0;
    }
    return records;
}

std::vector<const ClipRecord*> pointersTo(const std::vector<ClipRecord>& records) {
    std::vector<const ClipRecord*> pointers;
    for (const ClipRecord& record : records) pointers.push_back(&record);
    return pointers;
}

std::string wholeHistory(const std::vector<ClipRecord>& records) {
    std::vector<ClipItem> clips;
    for (const ClipRecord& record : records) clips.push_back(record.clip);
    return encodeHistory(clips, JsonWriter::Layout::compact);
}

// Keeps every piece it takes, and refuses the ones after the first `accepted`.
class RecordingSink final : public ByteSink {
public:
    explicit RecordingSink(std::size_t accepted = SIZE_MAX) : m_accepted(accepted) {}
    bool write(std::string_view bytes) override {
        ++offered;
        if (pieces.size() >= m_accepted) return false;
        pieces.emplace_back(bytes);
        return true;
    }
    std::string joined() const {
        std::string all;
        for (const std::string& piece : pieces) all += piece;
        return all;
    }
    std::vector<std::string> pieces;
    std::size_t offered = 0;

private:
    std::size_t m_accepted;
};

// A history of several megabytes, large enough to be encoded side by side.
constexpr std::size_t kLargeHistory = 4000;

// However many threads encode, and however many saves a pool has made, the pieces join into
// exactly the document the whole history encodes to, and none is of more than a few megabytes.
TEST(HistoryEncoderPool, PiecesJoinIntoTheWholeHistoryWithAnyNumberOfThreads) {
    const std::vector<ClipRecord> records = sampleRecords(kLargeHistory);
    const std::vector<const ClipRecord*> all = pointersTo(records);
    const std::string whole = wholeHistory(records);
    for (const std::size_t threads : {0, 1, 3}) {
        HistoryEncoderPool pool(threads);
        for (int save = 0; save < 3; ++save) {
            SCOPED_TRACE(testing::Message() << threads << " threads, save " << save);
            RecordingSink sink;
            pool.writeHistory(all, sink);
            EXPECT_GT(sink.pieces.size(), 3u);
            for (const std::string& piece : sink.pieces) EXPECT_LE(piece.size(), 4u << 20);
            EXPECT_EQ(sink.joined(), whole);
        }
    }
}

TEST(HistoryEncoderPool, SmallHistoriesAreWholeDocumentsToo) {
    HistoryEncoderPool pool(3);
    for (const std::size_t count : {0, 1, 2, 40}) {
        SCOPED_TRACE(count);
        const std::vector<ClipRecord> records = sampleRecords(count);
        RecordingSink sink;
        pool.writeHistory(pointersTo(records), sink);
        EXPECT_EQ(sink.joined(), wholeHistory(records));
    }
}

// A write that fails stops the encoding: nothing more is offered, and the pool serves the next
// save as if nothing had happened.
TEST(HistoryEncoderPool, StopsAtTheFirstPieceTheSinkRefuses) {
    const std::vector<ClipRecord> records = sampleRecords(kLargeHistory);
    const std::vector<const ClipRecord*> all = pointersTo(records);
    for (const std::size_t threads : {0, 3}) {
        SCOPED_TRACE(threads);
        HistoryEncoderPool pool(threads);
        RecordingSink refusing(2);
        pool.writeHistory(all, refusing);
        EXPECT_EQ(refusing.pieces.size(), 2u);
        EXPECT_EQ(refusing.offered, 3u);

        RecordingSink sink;
        pool.writeHistory(all, sink);
        EXPECT_EQ(sink.joined(), wholeHistory(records));
    }
}

}  // namespace
}  // namespace kelvaro
