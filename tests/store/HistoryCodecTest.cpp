#include "store/HistoryCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/ClipFields.h"

namespace kelvaro {
namespace {

std::string historyFixture(const std::string& name) {
    std::ifstream in(std::string(KELVARO_TEST_DATA) + "/history/" + name, std::ios::binary);
    EXPECT_TRUE(in) << "no fixture " << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Uuid uuid(std::string_view text) {
    return Uuid::parse(text).value();
}

TimePoint at(std::int64_t unixSeconds) {
    return TimePoint(std::chrono::seconds(unixSeconds));
}

void expectSameClips(const std::vector<ClipItem>& actual, const std::vector<ClipItem>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("clip " + std::to_string(i + 1));
        expectSameFields(actual[i], expected[i]);
    }
}

// The clips of every-field.json: one with every optional field set, one with none, dated
// before 1970.
std::vector<ClipItem> everyFieldClips() {
    ClipItem full;
    full.id = uuid("0F8FAD5B-D9CB-469F-A165-70867728950E");
    full.text = "echo \"caf\xC3\xA9\" \\\n\tdone /tmp \xF0\x9F\x9A\x80";
    full.type = ClipType::code;
    full.sourceApp = "Terminal";
    full.createdAt = at(1714555800);
    full.isPinned = true;
    full.customName = "Deploy script";
    full.useCount = 7;
    full.isOverflow = true;
    full.overflowPath =
        "/home/user/.local/share/com.KEL.Kelvaro/overflow/0F8FAD5B-D9CB-469F-A165-70867728950E.txt";
    full.overflowByteCount = 70000;
    full.hasEmoji = true;

    ClipItem bare;
    bare.id = uuid("7C9E6679-7425-40DE-944B-E07FC1F90AE7");
    bare.text = "https://example.org/a?b=c";
    bare.type = ClipType::url;
    bare.createdAt = at(-14182940);
    return {full, bare};
}

// The document decoded by `threads` threads, as the history file is at start: from a buffer with
// readable bytes after the document's end.
HistoryRecordsResult decodeOnThreads(std::string_view json, std::size_t threads) {
    const std::string buffer = std::string(json) + std::string(kHistoryDecodePadding, 'x');
    return decodeHistoryRecords(std::string_view(buffer).substr(0, json.size()),
                                kHistoryDecodePadding, threads);
}

// A clip with only the required fields set, the others as a new ClipItem has them.
ClipItem requiredOnly(std::string_view id, std::string text, ClipType type, TimePoint createdAt,
                      bool isPinned, std::int64_t useCount) {
    ClipItem clip;
    clip.id = uuid(id);
    clip.text = std::move(text);
    clip.type = type;
    clip.createdAt = createdAt;
    clip.isPinned = isPinned;
    clip.useCount = useCount;
    return clip;
}

TEST(HistoryCodec, WritesEveryFieldInOrderCompactForTheHistoryAndPrettyForExports) {
    EXPECT_EQ(encodeHistory(everyFieldClips(), JsonWriter::Layout::compact),
              historyFixture("every-field.json"));
    EXPECT_EQ(encodeHistory(everyFieldClips(), JsonWriter::Layout::pretty),
              historyFixture("every-field-pretty.json"));
}

TEST(HistoryCodec, ReadsBackEveryFieldFromBothLayouts) {
    for (const char* name : {"every-field.json", "every-field-pretty.json"}) {
        SCOPED_TRACE(name);
        const HistoryDecodeResult result = decodeHistory(historyFixture(name));
        ASSERT_TRUE(result.ok()) << result.error;
        expectSameClips(result.clips, everyFieldClips());
    }
}

TEST(HistoryCodec, JoinedClipObjectsAreTheCompactHistory) {
    const std::vector<ClipItem> clips = everyFieldClips();
    std::string joined = "[";
    for (const ClipItem& clip : clips) {
        if (joined.size() > 1) joined += ',';
        appendClipJson(joined, clip);
    }
    joined += ']';
    EXPECT_EQ(joined, encodeHistory(clips, JsonWriter::Layout::compact));
    EXPECT_EQ(encodeHistory(std::vector<ClipItem>{}, JsonWriter::Layout::pretty), "[]");
}

TEST(HistoryCodec, AFileWithoutTheOptionalKeysLoadsWithDefaults) {
    const HistoryDecodeResult result = decodeHistory(historyFixture("without-optional-keys.json"));
    ASSERT_TRUE(result.ok()) << result.error;
    expectSameClips(result.clips, {requiredOnly("0F8FAD5B-D9CB-469F-A165-70867728950E",
                                                "written before overflow files and emoji",
                                                ClipType::plainText, at(1699207499), true, 3)});
}

// Lower-case ids, "\/", keys in another order, null for every optional key, and keys this
// format does not know.
TEST(HistoryCodec, ReadsWhatOtherWritersMayProduceAndWritesItBackInItsOwnForm) {
    const HistoryDecodeResult result = decodeHistory(historyFixture("lenient.json"));
    ASSERT_TRUE(result.ok()) << result.error;
    expectSameClips(result.clips,
                    {requiredOnly("7C9E6679-7425-40DE-944B-E07FC1F90AE7", "/home/user/report.pdf",
                                  ClipType::file, at(1709251199), false, 2)});
    EXPECT_EQ(encodeHistory(result.clips, JsonWriter::Layout::compact),
              R"([{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","text":"/home/user/report.pdf",)"
              R"("type":"file","createdAt":"2024-02-29T23:59:59Z","isPinned":false,)"
              R"("useCount":2,"isOverflow":false,"hasEmoji":false}])");
}

TEST(HistoryCodec, SkipsTheByteOrderMarkAnEditorMayAdd) {
    const HistoryDecodeResult result =
        decodeHistory("\xEF\xBB\xBF" + historyFixture("every-field-pretty.json"));
    ASSERT_TRUE(result.ok()) << result.error;
    expectSameClips(result.clips, everyFieldClips());
}

TEST(HistoryCodec, WritesIdsUpperCaseAndTextThatIsNotUtf8AsReplacementCharacters) {
    const ClipItem clip = requiredOnly("0f8fad5b-d9cb-469f-a165-70867728950e", "caf\xE9",
                                       ClipType::plainText, at(0), false, 0);
    std::string json;
    appendClipJson(json, clip);
    EXPECT_NE(json.find(R"("id":"0F8FAD5B-D9CB-469F-A165-70867728950E")"), std::string::npos);
    const HistoryDecodeResult result = decodeHistory("[" + json + "]");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.clips.at(0).text, "caf\xEF\xBF\xBD");
}

// Long texts are written in slices; wherever a character or a broken sequence meets a slice's
// end, the clip's text is the literal the JSON writer makes of the whole, and reads back.
TEST(HistoryCodec, LongTextsAreWrittenWholeWhereverTheirCharactersFall) {
    const std::string middle = "\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xE6\x97\n\"";
    for (std::size_t before = 16 * 1024 - 12; before <= 16 * 1024; ++before) {
        const std::string plain(before, 'p');
        ClipItem clip = requiredOnly("0F8FAD5B-D9CB-469F-A165-70867728950E", plain + middle + plain,
                                     ClipType::plainText, at(0), false, 0);
        clip.customName = clip.text;
        for (const auto layout : {JsonWriter::Layout::compact, JsonWriter::Layout::pretty}) {
            const std::string json = encodeHistory(std::vector<ClipItem>{clip}, layout);
            std::string literal;
            appendJsonString(literal, clip.text);
            EXPECT_NE(json.find(literal), std::string::npos) << "a character at byte " << before;
            const HistoryDecodeResult result = decodeHistory(json);
            ASSERT_TRUE(result.ok()) << result.error;
            EXPECT_EQ(result.clips.at(0).customName, result.clips.at(0).text);
        }
    }
}

struct BrokenFile {
    const char* name;
    std::string json;      // a fixture's name when it ends in .json, else the document itself
    std::string expected;  // the error, or a part of it
};

// A clip object with every required key, `replace` substituted for `find` in it.
std::string withClip(std::string_view find, std::string_view replace) {
    std::string clip = R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","text":"b","type":"url",)"
                       R"("createdAt":"2024-05-01T09:31:00Z","isPinned":false,"useCount":0})";
    const std::size_t at = clip.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos) clip.replace(at, find.size(), replace);
    return R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"a","type":"plainText",)"
           R"("createdAt":"2024-05-01T09:30:00Z","isPinned":false,"useCount":1},)" +
           clip + "]";
}

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

class HistoryCodecRejects : public testing::TestWithParam<BrokenFile> {};

TEST_P(HistoryCodecRejects, TheWholeFileNamingTheFirstProblem) {
    const BrokenFile& c = GetParam();
    const bool isFixture = c.json.ends_with(".json");
    const HistoryDecodeResult result = decodeHistory(isFixture ? historyFixture(c.json) : c.json);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.clips.empty()) << "the good first clip must not survive";
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    // Cut between threads, the same document fails the same way.
    const std::string json = isFixture ? historyFixture(c.json) : c.json;
    const HistoryRecordsResult onThreads = decodeOnThreads(json, 4);
    EXPECT_EQ(onThreads.error, result.error);
    EXPECT_TRUE(onThreads.records.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, HistoryCodecRejects,
    testing::Values(
        BrokenFile{"typeImage", "type-image.json", R"(clip 2: unknown type "image")"},
        BrokenFile{"fractionalDate", "fractional-date.json",
                   R"(clip 2: "createdAt" is not a UTC date with whole seconds)"},
        BrokenFile{"offsetDate", "offset-date.json", R"(clip 2: "createdAt" is not a UTC date)"},
        BrokenFile{"missingKey", "missing-created-at.json", R"(clip 2: missing key "createdAt")"},
        BrokenFile{"wrongJsonType", "use-count-string.json",
                   R"(clip 2: "useCount" must be an integer, not a string)"},
        BrokenFile{"malformed", "malformed.json", "not valid JSON: "},
        BrokenFile{"invalidUtf8", "invalid-utf8.json", "not valid JSON: "},
        BrokenFile{"topLevelObject", "top-level-object.json",
                   "not a list of clips: the document is an object"}),
    [](const testing::TestParamInfo<BrokenFile>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Keys, HistoryCodecRejects,
    testing::Values(
        BrokenFile{"noId", withClip(R"("id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7",)", ""),
                   R"(clip 2: missing key "id")"},
        BrokenFile{"noText", withClip(R"("text":"b",)", ""), R"(clip 2: missing key "text")"},
        BrokenFile{"noType", withClip(R"("type":"url",)", ""), R"(clip 2: missing key "type")"},
        BrokenFile{"noIsPinned", withClip(R"("isPinned":false,)", ""),
                   R"(clip 2: missing key "isPinned")"},
        BrokenFile{"noUseCount", withClip(R"(,"useCount":0)", ""),
                   R"(clip 2: missing key "useCount")"},
        BrokenFile{"requiredNull", withClip(R"("text":"b")", R"("text":null)"),
                   R"(clip 2: "text" is null)"},
        BrokenFile{"repeatedKey", withClip(R"("text":"b")", R"("text":"b","text":"c")"),
                   R"(clip 2: key "text" appears twice)"},
        BrokenFile{"repeatedAfterNull",
                   withClip(R"("text":"b")", R"("text":"b","customName":null,"customName":"x")"),
                   R"(clip 2: key "customName" appears twice)"}),
    [](const testing::TestParamInfo<BrokenFile>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Values, HistoryCodecRejects,
    testing::Values(
        BrokenFile{"textNumber", withClip(R"("text":"b")", R"("text":5)"),
                   R"(clip 2: "text" must be a string, not an integer)"},
        BrokenFile{"pinnedString", withClip(R"("isPinned":false)", R"("isPinned":"false")"),
                   R"(clip 2: "isPinned" must be true or false, not a string)"},
        BrokenFile{"hasEmojiNumber", withClip(R"("useCount":0)", R"("useCount":0,"hasEmoji":1)"),
                   R"(clip 2: "hasEmoji" must be true or false, not an integer)"},
        BrokenFile{"sourceAppArray", withClip(R"("useCount":0)", R"("useCount":0,"sourceApp":[])"),
                   R"(clip 2: "sourceApp" must be a string, not an array)"},
        BrokenFile{"useCountWithFraction", withClip(R"("useCount":0)", R"("useCount":1.0)"),
                   R"(clip 2: "useCount" must be an integer, not a number with a fraction)"},
        BrokenFile{"useCountExponent", withClip(R"("useCount":0)", R"("useCount":1e3)"),
                   R"(clip 2: "useCount" must be an integer)"},
        BrokenFile{"useCountBeyond64Bits",
                   withClip(R"("useCount":0)", R"("useCount":9223372036854775808)"),
                   R"(clip 2: "useCount" is too large)"},
        BrokenFile{"byteCountFraction",
                   withClip(R"("useCount":0)", R"("useCount":0,"overflowByteCount":2.5)"),
                   R"(clip 2: "overflowByteCount" must be an integer)"},
        BrokenFile{"idNotUuid", withClip("7C9E6679-7425-40DE-944B-E07FC1F90AE7", "7C9E6679"),
                   R"(clip 2: "id" is not a UUID: "7C9E6679")"},
        BrokenFile{"idWithBraces",
                   withClip("7C9E6679-7425-40DE-944B-E07FC1F90AE7",
                            "{7C9E6679-7425-40DE-944B-E07FC1F90AE7}"),
                   R"(clip 2: "id" is not a UUID)"},
        BrokenFile{"typeWrongCase", withClip(R"("type":"url")", R"("type":"URL")"),
                   R"(clip 2: unknown type "URL")"},
        BrokenFile{"firstProblemWins", R"([{"id":1},"text"])",
                   R"(clip 1: "id" must be a string, not an integer)"},
        BrokenFile{"arrayOfStrings", R"(["text"])", "clip 1: not an object but a string"},
        BrokenFile{"empty", "", "not valid JSON: the document is empty"},
        BrokenFile{"onlyWhiteSpace", " \n", "not valid JSON: "},
        BrokenFile{"trailingGarbage", "[] x", "not valid JSON: "},
        BrokenFile{"trailingBracket", withClip(R"("useCount":0)", R"("useCount":0)") + "]",
                   "not valid JSON: "},
        BrokenFile{"missingComma", withClip(R"("text":"b",)", R"("text":"b")"), "not valid JSON: "},
        BrokenFile{"badEscapeInText", withClip(R"("text":"b")", R"("text":"b\q")"),
                   "not valid JSON: "},
        BrokenFile{"loneSurrogateInText", withClip(R"("text":"b")", R"("text":"\ud800")"),
                   "not valid JSON: "}),
    [](const testing::TestParamInfo<BrokenFile>& param) { return std::string(param.param.name); });

// Keys this format does not know are passed over, but their values are JSON like the rest: a
// damaged value there is a damaged document, however deep it lies.
INSTANTIATE_TEST_SUITE_P(
    UnknownKeys, HistoryCodecRejects,
    testing::Values(
        BrokenFile{"badAtom", withClip(R"("useCount":0)", R"("useCount":0,"extra":tru)"),
                   "not valid JSON: "},
        BrokenFile{"badNull", withClip(R"("useCount":0)", R"("useCount":0,"extra":nul)"),
                   "not valid JSON: "},
        BrokenFile{"badNumber", withClip(R"("useCount":0)", R"("useCount":0,"extra":01)"),
                   "not valid JSON: "},
        BrokenFile{"badEscapeDeepInside",
                   withClip(R"("useCount":0)", R"("useCount":0,"extra":{"a":[1,{"b":"\x"}]})"),
                   "not valid JSON: "},
        BrokenFile{"trailingCommaInside",
                   withClip(R"("useCount":0)", R"("useCount":0,"extra":[1,2,])"),
                   "not valid JSON: "},
        BrokenFile{"nestedTooDeep",
                   withClip(R"("useCount":0)", R"("useCount":0,"extra":)" + std::string(5000, '[') +
                                                   std::string(5000, ']')),
                   "not valid JSON: "}),
    [](const testing::TestParamInfo<BrokenFile>& param) { return std::string(param.param.name); });

TEST(HistoryCodec, AcceptsAValueNestedDeeplyUnderAnUnknownKey) {
    const HistoryDecodeResult result = decodeHistory(
        withClip(R"("useCount":0)",
                 R"("useCount":0,"extra":)" + std::string(900, '[') + std::string(900, ']')));
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.clips.size(), 2u);
}

TEST(HistoryCodec, UnescapesStringsAndKeysSpelledWithEscapes) {
    const HistoryDecodeResult result = decodeHistory(withClip(
        R"("text":"b")", R"("t\u0065xt":"line\none\ttab \"quoted\" caf\u00e9 \ud83d\ude80 \\")"));
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.clips.size(), 2u);
    EXPECT_EQ(result.clips[1].text, "line\none\ttab \"quoted\" caf\xC3\xA9 \xF0\x9F\x9A\x80 \\");
}

TEST(HistoryCodec, GivesTheSameClipsAsRecords) {
    for (const char* name : {"every-field.json", "every-field-pretty.json", "lenient.json"}) {
        SCOPED_TRACE(name);
        const std::string file = historyFixture(name);
        const HistoryDecodeResult clips = decodeHistory(file);
        const HistoryRecordsResult records = decodeHistoryRecords(file);
        ASSERT_TRUE(records.ok()) << records.error;
        ASSERT_EQ(records.records.size(), clips.clips.size());
        for (std::size_t i = 0; i < clips.clips.size(); ++i)
            expectSameFields(records.records[i]->clip, clips.clips[i]);
    }
    const HistoryRecordsResult broken = decodeHistoryRecords(historyFixture("type-image.json"));
    EXPECT_FALSE(broken.ok());
    EXPECT_TRUE(broken.records.empty());
}

// Texts holding what a boundary between clips looks like, and values under unknown keys whose
// nested objects look like clips next to each other: cut between threads, such a history decodes
// to exactly the clips it holds, in order.
TEST(HistoryCodec, DecodesALargeHistoryOnThreadsAsItDoesWhole) {
    std::vector<ClipItem> clips;
    for (int i = 0; i < 400; ++i) {
        ClipItem clip;
        clip.text = "clip " + std::to_string(i) + " " +
                    std::string(static_cast<std::size_t>(i % 7) * 300, 'x');
        if (i % 5 == 0) clip.text += R"(},{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E"} }, {"a": )";
        if (i % 11 == 0) clip.text += "caf\xC3\xA9 \"quoted\" \\ \n";
        if (i % 13 == 0) clip.customName = "name " + std::to_string(i);
        clip.createdAt = at(1714555800 + i);
        clips.push_back(std::move(clip));
    }
    const std::string compact = encodeHistory(clips, JsonWriter::Layout::compact);
    const std::string pretty = encodeHistory(clips, JsonWriter::Layout::pretty);
    // Another writer's clip with nested objects under a key of its own, near every cut.
    std::string nested = compact;
    for (std::size_t at = nested.size() / 8; at < nested.size(); at += nested.size() / 8) {
        const std::size_t clipEnd = nested.find(R"(},{"id")", at);
        if (clipEnd == std::string::npos) break;
        nested.insert(clipEnd, R"(,"extra":[{"a":1},{"b":{"c":2}}, {"d":[]}])");
    }
    for (const std::string* json : {&compact, &pretty, static_cast<const std::string*>(&nested)}) {
        for (std::size_t threads : {2u, 3u, 4u, 16u}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const HistoryRecordsResult result = decodeOnThreads(*json, threads);
            ASSERT_TRUE(result.ok()) << result.error;
            ASSERT_EQ(result.records.size(), clips.size());
            for (std::size_t i = 0; i < clips.size(); ++i)
                expectSameFields(result.records[i]->clip, clips[i]);
        }
    }
}

TEST(HistoryCodec, AViewOfNothingIsAnEmptyDocument) {
    EXPECT_EQ(decodeHistory(std::string_view()).error, "not valid JSON: the document is empty");
}

TEST(HistoryCodec, CutsLongValuesShortInMessages) {
    const std::string longType(200, 'x');
    const HistoryDecodeResult result =
        decodeHistory(withClip(R"("type":"url")", R"("type":")" + longType + "\""));
    EXPECT_EQ(result.error, "clip 2: unknown type \"" + std::string(40, 'x') + "...\"");
}

struct DateCase {
    const char* name;
    std::int64_t nanoseconds;  // since 1970
    std::string text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class HistoryDateWriting : public testing::TestWithParam<DateCase> {};

TEST_P(HistoryDateWriting, DropsFractionsTowardThePast) {
    const DateCase& c = GetParam();
    EXPECT_EQ(formatHistoryDate(TimePoint(std::chrono::nanoseconds(c.nanoseconds))), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, HistoryDateWriting,
    testing::Values(DateCase{"epoch", 0, "1970-01-01T00:00:00Z"},
                    DateCase{"fractionDropped", 1714555800'999999999, "2024-05-01T09:30:00Z"},
                    DateCase{"beforeEpochFraction", -1, "1969-12-31T23:59:59Z"},
                    DateCase{"beforeEpochWhole", -86400'000000000, "1969-12-31T00:00:00Z"},
                    DateCase{"leapDay", 951782400'000000000, "2000-02-29T00:00:00Z"},
                    DateCase{"endOfYear", 1704067199'500000000, "2023-12-31T23:59:59Z"},
                    // The clock's extremes still give dates that read back.
                    DateCase{"earliestClockValue", std::numeric_limits<std::int64_t>::min(),
                             "1677-09-21T00:12:44Z"},
                    DateCase{"latestClockValue", std::numeric_limits<std::int64_t>::max(),
                             "2262-04-11T23:47:16Z"}),
    [](const testing::TestParamInfo<DateCase>& param) { return std::string(param.param.name); });

TEST(HistoryCodec, ReadsExactlyTheWholeSecondUtcFormOnRealCalendarDays) {
    EXPECT_EQ(parseHistoryDate("2024-05-01T09:30:00Z"), at(1714555800));
    EXPECT_EQ(parseHistoryDate("2024-02-29T23:59:59Z"), at(1709251199));
    EXPECT_EQ(parseHistoryDate("2000-02-29T00:00:00Z"), at(951782400));
    EXPECT_EQ(parseHistoryDate("1969-12-31T23:59:59Z"), at(-1));
    EXPECT_TRUE(parseHistoryDate("1677-09-21T00:12:44Z").has_value());
    EXPECT_TRUE(parseHistoryDate("2262-04-11T23:47:16Z").has_value());
    for (const char* text :
         {"2024-05-01T09:30:00.000Z", "2024-05-01T09:30:00+00:00", "2024-05-01T09:30:00z",
          "2024-05-01T09:30:00", "2024-05-01 09:30:00Z", "2024-5-01T09:30:00Z",
          " 2024-05-01T09:30:00Z", "+2024-05-01T09:30:00Z", "2024-05-01T09:30Z", "",
          "2023-02-29T00:00:00Z", "1900-02-29T00:00:00Z", "2024-04-31T00:00:00Z",
          "2024-00-10T00:00:00Z", "2024-13-01T00:00:00Z", "2024-01-00T00:00:00Z",
          "2024-01-01T24:00:00Z", "2024-01-01T23:60:00Z",
          // Unix time has no leap seconds; this writer never produces one.
          "2016-12-31T23:59:60Z",
          // Beyond what the clock can hold.
          "1600-01-01T00:00:00Z", "9999-12-31T23:59:59Z"}) {
        EXPECT_EQ(parseHistoryDate(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace kelvaro
