#include "store/HistoryCodec.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace kelvaro {

namespace {

constexpr std::size_t kUuidLength = 36;
constexpr std::size_t kDateLength = 20;  // YYYY-MM-DDTHH:MM:SSZ

// Upper-case 8-4-4-4-12 form, written without a temporary string: the encoder runs per clip.
char* writeUuid(char* out, const Uuid& id) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out[pos++] = '-';
        out[pos++] = kDigits[id.bytes()[i] >> 4];
        out[pos++] = kDigits[id.bytes()[i] & 0x0F];
    }
    return out + kUuidLength;
}

void putDigits(char* at, unsigned value, int width) {
    for (int k = width - 1; k >= 0; --k) {
        at[k] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// The dates the format can carry: whole seconds a TimePoint can hold (truncation keeps both ends
// inside its range) with a four-digit year. With a nanosecond clock that is 1677 to 2262.
constexpr std::chrono::seconds kEarliestDate = std::max(
    std::chrono::duration_cast<std::chrono::seconds>(TimePoint::min().time_since_epoch()),
    std::chrono::seconds(std::chrono::sys_days(std::chrono::year(0) / 1 / 1).time_since_epoch()));
constexpr std::chrono::seconds kLatestDate =
    std::min(std::chrono::duration_cast<std::chrono::seconds>(TimePoint::max().time_since_epoch()),
             std::chrono::seconds(
                 std::chrono::sys_days(std::chrono::year(10000) / 1 / 1).time_since_epoch()) -
                 std::chrono::seconds(1));

char* writeDate(char* out, TimePoint time) {
    using namespace std::chrono;
    // floor, not a cast: a fraction is dropped toward the past, before 1970 as well. Only the
    // last fraction of a second the clock can hold lies before the earliest whole second; it is
    // written as that second, so that every date written reads back.
    const seconds sinceEpoch =
        std::clamp(floor<seconds>(time).time_since_epoch(), kEarliestDate, kLatestDate);
    const sys_seconds secs{sinceEpoch};
    const auto day = floor<days>(secs);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> hms{secs - day};
    putDigits(out, static_cast<unsigned>(static_cast<int>(ymd.year())), 4);
    out[4] = '-';
    putDigits(out + 5, static_cast<unsigned>(ymd.month()), 2);
    out[7] = '-';
    putDigits(out + 8, static_cast<unsigned>(ymd.day()), 2);
    out[10] = 'T';
    putDigits(out + 11, static_cast<unsigned>(hms.hours().count()), 2);
    out[13] = ':';
    putDigits(out + 14, static_cast<unsigned>(hms.minutes().count()), 2);
    out[16] = ':';
    putDigits(out + 17, static_cast<unsigned>(hms.seconds().count()), 2);
    out[19] = 'Z';
    return out + kDateLength;
}

// A short constant piece of the output, kept in a slot of fixed width so that it is copied with
// one fixed-size move, which the compiler inlines; the bytes after it are overwritten next.
struct Fragment {
    static constexpr std::size_t kSlot = 32;
    template <std::size_t N>
    constexpr Fragment(const char (&text)[N]) : size(N - 1) {  // NOLINT: made from literals
        static_assert(N - 1 <= kSlot, "a fragment wider than its slot");
        for (std::size_t i = 0; i + 1 < N; ++i) bytes[i] = text[i];
    }
    char bytes[kSlot] = {};
    std::size_t size;
};

// Everything of a clip object but its values, in one layout: the key prefixes with their
// separators, the object's and the array's brackets. Compact has no whitespace; pretty matches
// what JsonWriter's pretty layout writes, two spaces per level.
struct ClipLayout {
    Fragment arrayOpen, between, arrayClose;  // around the objects of a non-empty array
    Fragment id, text, type, sourceApp, createdAt, isPinned, customName, useCount, isOverflow,
        overflowPath, overflowByteCount, hasEmoji;  // up to the value
    Fragment objectClose;
};

#define KELVARO_COMPACT_KEY(name) ",\"" name "\":"
#define KELVARO_PRETTY_KEY(name) ",\n    \"" name "\" : "

constexpr ClipLayout kCompact = {
    "[",
    ",",
    "]",
    "{\"id\":",
    KELVARO_COMPACT_KEY("text"),
    KELVARO_COMPACT_KEY("type"),
    KELVARO_COMPACT_KEY("sourceApp"),
    KELVARO_COMPACT_KEY("createdAt"),
    KELVARO_COMPACT_KEY("isPinned"),
    KELVARO_COMPACT_KEY("customName"),
    KELVARO_COMPACT_KEY("useCount"),
    KELVARO_COMPACT_KEY("isOverflow"),
    KELVARO_COMPACT_KEY("overflowPath"),
    KELVARO_COMPACT_KEY("overflowByteCount"),
    KELVARO_COMPACT_KEY("hasEmoji"),
    "}",
};

constexpr ClipLayout kPretty = {
    "[\n  ",
    ",\n  ",
    "\n]",
    "{\n    \"id\" : ",
    KELVARO_PRETTY_KEY("text"),
    KELVARO_PRETTY_KEY("type"),
    KELVARO_PRETTY_KEY("sourceApp"),
    KELVARO_PRETTY_KEY("createdAt"),
    KELVARO_PRETTY_KEY("isPinned"),
    KELVARO_PRETTY_KEY("customName"),
    KELVARO_PRETTY_KEY("useCount"),
    KELVARO_PRETTY_KEY("isOverflow"),
    KELVARO_PRETTY_KEY("overflowPath"),
    KELVARO_PRETTY_KEY("overflowByteCount"),
    KELVARO_PRETTY_KEY("hasEmoji"),
    "\n  }",
};

#undef KELVARO_COMPACT_KEY
#undef KELVARO_PRETTY_KEY

constexpr Fragment kTrue = "true";
constexpr Fragment kFalse = "false";
constexpr Fragment kEmptyArray = "[]";

// The most bytes a clip object takes besides the content of its four free texts: every fragment
// of the wider layout, the quoted id, date and type name, the texts' quotes, two integers and
// three booleans, and the slot's width that the last fragment copied may reach past its end.
constexpr std::size_t kMostFixedBytes = [] {
    std::size_t fragments = 0;
    for (const ClipLayout& l : {kCompact, kPretty}) {
        std::size_t sum = 0;
        for (const Fragment& f : {l.between, l.arrayClose, l.id, l.text, l.type, l.sourceApp,
                                  l.createdAt, l.isPinned, l.customName, l.useCount, l.isOverflow,
                                  l.overflowPath, l.overflowByteCount, l.hasEmoji, l.objectClose})
            sum += f.size;
        fragments = std::max(fragments, sum);
    }
    constexpr std::size_t kLongestType = 9, kLongestInteger = 20, kLongestBoolean = 5;
    constexpr std::size_t kQuotes = 2 * 7;
    return fragments + kUuidLength + kDateLength + kLongestType + kQuotes + 2 * kLongestInteger +
           3 * kLongestBoolean + Fragment::kSlot;
}();

// The texts of a clip are written in slices of this much at most, so that the room asked for at
// once (six bytes for each byte of text) stays small however long a text is.
constexpr std::size_t kTextSliceBytes = 16 * 1024;
constexpr std::size_t kMostRoomAsked = 6 * kTextSliceBytes + kMostFixedBytes;

// Writes clip objects, part of one JSON array or all of it, into a buffer through a cursor. The
// buffer grows as needed; one handed in is reused, its bytes overwritten.
class HistoryEncoder {
public:
    // continuesArray: the clips follow others already written, so the first one is preceded by
    // a separator rather than the array's opening bracket.
    HistoryEncoder(JsonWriter::Layout layout, std::string buffer, std::size_t expectedBytes,
                   bool continuesArray = false)
        : m_layout(layout == JsonWriter::Layout::pretty ? kPretty : kCompact),
          m_buffer(std::move(buffer)),
          m_continuesArray(continuesArray) {
        // Growing within the capacity writes only the bytes past the old size.
        m_buffer.resize(std::max({expectedBytes, kMostRoomAsked, m_buffer.capacity()}));
        m_cursor = m_buffer.data();
        m_end = m_cursor + m_buffer.size();
    }

    void clip(const ClipItem& clip) {
        char* p = room(kMostFixedBytes);
        p = put(p, m_clips++ == 0 && !m_continuesArray ? m_layout.arrayOpen : m_layout.between);
        p = put(p, m_layout.id);
        *p++ = '"';
        p = writeUuid(p, clip.id);
        *p++ = '"';
        p = put(p, m_layout.text);
        p = text(p, clip.text);
        p = put(p, m_layout.type);
        *p++ = '"';
        p = put(p, clipTypeRawValue(clip.type));
        *p++ = '"';
        if (clip.sourceApp) {
            p = put(p, m_layout.sourceApp);
            p = text(p, *clip.sourceApp);
        }
        p = put(p, m_layout.createdAt);
        *p++ = '"';
        p = writeDate(p, clip.createdAt);
        *p++ = '"';
        p = put(p, m_layout.isPinned);
        p = boolean(p, clip.isPinned);
        if (clip.customName) {
            p = put(p, m_layout.customName);
            p = text(p, *clip.customName);
        }
        p = put(p, m_layout.useCount);
        p = integer(p, clip.useCount);
        p = put(p, m_layout.isOverflow);
        p = boolean(p, clip.isOverflow);
        if (clip.overflowPath) {
            p = put(p, m_layout.overflowPath);
            p = text(p, *clip.overflowPath);
        }
        if (clip.overflowByteCount) {
            p = put(p, m_layout.overflowByteCount);
            p = integer(p, *clip.overflowByteCount);
        }
        p = put(p, m_layout.hasEmoji);
        p = boolean(p, clip.hasEmoji);
        m_cursor = put(p, m_layout.objectClose);
    }

    // Closes the array begun by this encoder or by one before it.
    void endArray() {
        char* p = room(kMostFixedBytes);
        const bool empty = m_clips == 0 && !m_continuesArray;
        m_cursor = put(p, empty ? kEmptyArray : m_layout.arrayClose);
    }

    // The bytes written.
    std::string take() {
        m_buffer.resize(static_cast<std::size_t>(m_cursor - m_buffer.data()));
        return std::move(m_buffer);
    }

private:
    // The cursor, with at least n bytes of room after it.
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(m_end - m_cursor) < n) {
            const auto used = static_cast<std::size_t>(m_cursor - m_buffer.data());
            m_buffer.resize(std::max(2 * m_buffer.size(), used + n));
            m_cursor = m_buffer.data() + used;
            m_end = m_buffer.data() + m_buffer.size();
        }
        return m_cursor;
    }

    static char* put(char* p, const Fragment& fragment) {
        std::memcpy(p, fragment.bytes, Fragment::kSlot);
        return p + fragment.size;
    }

    static char* put(char* p, std::string_view text) {
        std::memcpy(p, text.data(), text.size());
        return p + text.size();
    }

    static char* boolean(char* p, bool value) { return put(p, value ? kTrue : kFalse); }

    static char* integer(char* p, std::int64_t value) {
        return std::to_chars(p, p + 20, value).ptr;
    }

    // A free text, in slices when it is long. Each slice gets room for itself and for the rest
    // of the clip's fixed part.
    char* text(char* p, std::string_view value) {
        *p++ = '"';
        for (;;) {
            const std::size_t take = jsonStringSliceLength(value, kTextSliceBytes);
            m_cursor = p;
            p = room(6 * take + kMostFixedBytes);
            p = writeJsonStringContent(p, value.substr(0, take));
            value.remove_prefix(take);
            if (value.empty()) break;
        }
        *p++ = '"';
        return p;
    }

    const ClipLayout& m_layout;
    std::string m_buffer;  // as much of it is in use as the cursor has passed
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    std::size_t m_clips = 0;
    bool m_continuesArray;
};

// Room for a clip besides its text, enough for nearly every clip: a first guess at a buffer.
constexpr std::size_t kExpectedClipBytes = 320;

template <typename Clips, typename ClipOf>
std::string encodeClips(const Clips& clips, JsonWriter::Layout layout, ClipOf clipOf) {
    std::size_t expected = 2;
    for (const auto& item : clips) expected += clipOf(item).text.size() + kExpectedClipBytes;
    HistoryEncoder encoder(layout, {}, expected);
    for (const auto& item : clips) encoder.clip(clipOf(item));
    encoder.endArray();
    return encoder.take();
}

}  // namespace

void appendClipJson(std::string& out, const ClipItem& clip, JsonWriter::Layout layout) {
    HistoryEncoder encoder(layout, {}, clip.text.size() + kExpectedClipBytes);
    encoder.clip(clip);
    const std::string object = encoder.take();
    // The object alone, without the array's opening bracket before it.
    const ClipLayout& l = layout == JsonWriter::Layout::pretty ? kPretty : kCompact;
    out.append(object, l.arrayOpen.size);
}

std::string encodeHistory(std::span<const ClipItem> clips, JsonWriter::Layout layout) {
    return encodeClips(clips, layout, [](const ClipItem& clip) -> const ClipItem& { return clip; });
}

std::string encodeHistory(const ClipList& clips, JsonWriter::Layout layout) {
    return encodeClips(
        clips.records(), layout,
        [](const SharedClipRecord& record) -> const ClipItem& { return record->clip; });
}

void encodeHistoryPart(std::span<const ClipRecord* const> records, bool first, bool last,
                       std::string& buffer) {
    std::size_t expected = 2;
    for (const ClipRecord* record : records) expected += record->clip.text.size();
    expected += records.size() * kExpectedClipBytes;
    HistoryEncoder encoder(JsonWriter::Layout::compact, std::move(buffer), expected, !first);
    for (const ClipRecord* record : records) encoder.clip(record->clip);
    if (last) encoder.endArray();
    buffer = encoder.take();
}

namespace {

template <typename Clips>
std::string encodeExportOf(const Clips& clips, const FullTextReader& fullText) {
    std::size_t expected = 2;
    for (const ClipItem& clip : clips) expected += clip.text.size() + kExpectedClipBytes;
    HistoryEncoder encoder(JsonWriter::Layout::pretty, {}, expected);
    for (const ClipItem& clip : clips) {
        std::optional<std::string> text = clip.isOverflow ? fullText(clip) : std::nullopt;
        if (!text) {
            encoder.clip(clip);
            continue;
        }
        ClipItem whole = clip;
        whole.text = std::move(*text);
        whole.isOverflow = false;
        whole.overflowPath.reset();
        whole.overflowByteCount.reset();
        encoder.clip(whole);
    }
    encoder.endArray();
    return encoder.take();
}

}  // namespace

std::string encodeExport(std::span<const ClipItem> clips, const FullTextReader& fullText) {
    return encodeExportOf(clips, fullText);
}

std::string encodeExport(const ClipList& clips, const FullTextReader& fullText) {
    return encodeExportOf(clips, fullText);
}

std::string formatHistoryDate(TimePoint time) {
    std::string date(kDateLength, '\0');
    writeDate(date.data(), time);
    return date;
}

namespace {

enum class DateProblem { none, notTheForm, notACalendarDate, outOfRange };

int digitsValue(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t k = at; k < at + count; ++k) {
        const char c = text[k];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Exactly YYYY-MM-DDTHH:MM:SSZ, in UTC, on a real calendar day. A second of 60 is refused: the
// clock keeps Unix time, which has no place for a leap second, so taking one would quietly turn
// it into another time on the next save; this writer never produces one.
DateProblem readDate(std::string_view text, TimePoint& result) {
    using namespace std::chrono;
    if (text.size() != kDateLength || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return DateProblem::notTheForm;
    const int y = digitsValue(text, 0, 4);
    const int mo = digitsValue(text, 5, 2);
    const int d = digitsValue(text, 8, 2);
    const int h = digitsValue(text, 11, 2);
    const int mi = digitsValue(text, 14, 2);
    const int s = digitsValue(text, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return DateProblem::notTheForm;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)},
                             day{static_cast<unsigned>(d)}};
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) return DateProblem::notACalendarDate;
    const seconds sinceEpoch =
        sys_days{ymd}.time_since_epoch() + hours{h} + minutes{mi} + seconds{s};
    if (sinceEpoch < kEarliestDate || sinceEpoch > kLatestDate) return DateProblem::outOfRange;
    result = TimePoint(duration_cast<TimePoint::duration>(sinceEpoch));
    return DateProblem::none;
}

// The keys of a clip object, as bits of a mask of the keys seen.
enum Key : unsigned {
    kId = 1u << 0,
    kText = 1u << 1,
    kType = 1u << 2,
    kSourceApp = 1u << 3,
    kCreatedAt = 1u << 4,
    kIsPinned = 1u << 5,
    kCustomName = 1u << 6,
    kUseCount = 1u << 7,
    kIsOverflow = 1u << 8,
    kOverflowPath = 1u << 9,
    kOverflowByteCount = 1u << 10,
    kHasEmoji = 1u << 11,
    kUnknown = 0,
};

Key keyOf(std::string_view name) {
    switch (name.size()) {
        case 2:
            return name == "id" ? kId : kUnknown;
        case 4:
            return name == "text" ? kText : name == "type" ? kType : kUnknown;
        case 8:
            return name == "isPinned"   ? kIsPinned
                   : name == "useCount" ? kUseCount
                   : name == "hasEmoji" ? kHasEmoji
                                        : kUnknown;
        case 9:
            return name == "sourceApp" ? kSourceApp : name == "createdAt" ? kCreatedAt : kUnknown;
        case 10:
            return name == "customName"   ? kCustomName
                   : name == "isOverflow" ? kIsOverflow
                                          : kUnknown;
        case 12:
            return name == "overflowPath" ? kOverflowPath : kUnknown;
        case 17:
            return name == "overflowByteCount" ? kOverflowByteCount : kUnknown;
        default:
            return kUnknown;
    }
}

constexpr std::pair<Key, std::string_view> kRequiredKeys[] = {
    {kId, "id"},
    {kText, "text"},
    {kType, "type"},
    {kCreatedAt, "createdAt"},
    {kIsPinned, "isPinned"},
    {kUseCount, "useCount"},
};

const char* kindName(simdjson::dom::element_type type) {
    using simdjson::dom::element_type;
    switch (type) {
        case element_type::ARRAY:
            return "an array";
        case element_type::OBJECT:
            return "an object";
        case element_type::INT64:
        case element_type::UINT64:
            return "an integer";
        case element_type::DOUBLE:
            return "a number with a fraction or exponent";
        case element_type::STRING:
            return "a string";
        case element_type::BOOL:
            return "true or false";
        case element_type::NULL_VALUE:
            return "null";
    }
    return "a value";
}

// A value quoted for a message, cut short (on a character boundary) when it is long.
std::string quotedForMessage(std::string_view value) {
    constexpr std::size_t kShown = 40;
    bool cut = false;
    if (value.size() > kShown) {
        std::size_t end = kShown;
        while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
        value = value.substr(0, end);
        cut = true;
    }
    std::string out;
    appendJsonString(out, value);
    if (cut) out.insert(out.size() - 1, "...");
    return out;
}

// Decodes the clip objects of one document. Every problem is described once, in the words of
// the file, and stops the whole decoding.
class ClipReader {
public:
    // Reads one clip object; false with `error` set when it cannot be taken.
    bool read(simdjson::dom::object object, std::size_t number, std::vector<ClipItem>& out) {
        m_number = number;
        // Filled in place as the fields come, while their bytes are still in the cache. Every
        // field is given: a default ClipItem would first draw a random id.
        ClipItem& clip = out.emplace_back(ClipItem{
            .id = Uuid(),
            .text = {},
            .type = ClipType::plainText,
            .sourceApp = std::nullopt,
            .createdAt = {},
            .isPinned = false,
            .customName = std::nullopt,
            .useCount = 0,
            .isOverflow = false,
            .overflowPath = std::nullopt,
            .overflowByteCount = std::nullopt,
            .hasEmoji = false,
        });
        unsigned seen = 0;   // keys met, null or not
        unsigned given = 0;  // keys met with a value other than null
        for (const auto field : object) {
            const Key key = keyOf(field.key);
            if (key == kUnknown) continue;  // other writers' keys are no business of ours
            // The same key twice is ambiguous (readers differ on which one counts) and is never
            // written by this format's writer, so such an object counts as damaged.
            if (seen & key) return fail("key " + quotedForMessage(field.key) + " appears twice");
            seen |= key;
            const simdjson::dom::element value = field.value;
            if (value.is_null()) continue;  // null counts as absent
            given |= key;
            if (!readField(key, field.key, value, clip)) return false;
        }
        for (const auto& [key, name] : kRequiredKeys) {
            if (given & key) continue;
            if (seen & key) return fail("\"" + std::string(name) + "\" is null");
            return fail("missing key \"" + std::string(name) + "\"");
        }
        return true;
    }

    bool fail(std::string_view problem) { return failAt(m_number, problem); }
    bool failAt(std::size_t number, std::string_view problem) {
        error = "clip " + std::to_string(number) + ": ";
        error += problem;
        return false;
    }

    std::string error;

private:
    bool readField(Key key, std::string_view name, simdjson::dom::element value, ClipItem& clip) {
        std::string_view text;
        switch (key) {
            case kId: {
                if (!readString(name, value, text)) return false;
                const std::optional<Uuid> id = Uuid::parse(text);
                if (!id) return fail("\"id\" is not a UUID: " + quotedForMessage(text));
                clip.id = *id;
                return true;
            }
            case kText:
                if (!readString(name, value, text)) return false;
                clip.text.assign(text);
                return true;
            case kType: {
                if (!readString(name, value, text)) return false;
                const std::optional<ClipType> type = clipTypeFromRawValue(text);
                if (!type) return fail("unknown type " + quotedForMessage(text));
                clip.type = *type;
                return true;
            }
            case kCreatedAt:
                if (!readString(name, value, text)) return false;
                return readCreatedAt(text, clip.createdAt);
            case kSourceApp:
                return readOptionalString(name, value, clip.sourceApp);
            case kCustomName:
                return readOptionalString(name, value, clip.customName);
            case kOverflowPath:
                return readOptionalString(name, value, clip.overflowPath);
            case kIsPinned:
                return readBool(name, value, clip.isPinned);
            case kIsOverflow:
                return readBool(name, value, clip.isOverflow);
            case kHasEmoji:
                return readBool(name, value, clip.hasEmoji);
            case kUseCount:
                return readInteger(name, value, clip.useCount);
            case kOverflowByteCount: {
                std::int64_t count = 0;
                if (!readInteger(name, value, count)) return false;
                clip.overflowByteCount = count;
                return true;
            }
            case kUnknown:
                break;
        }
        return true;
    }

    bool readCreatedAt(std::string_view text, TimePoint& out) {
        switch (readDate(text, out)) {
            case DateProblem::none:
                return true;
            case DateProblem::notTheForm:
                return fail(
                    "\"createdAt\" is not a UTC date with whole seconds like "
                    "2024-05-01T09:30:00Z: " +
                    quotedForMessage(text));
            case DateProblem::notACalendarDate:
                return fail("\"createdAt\" is not a real date and time: " + quotedForMessage(text));
            case DateProblem::outOfRange:
                return fail("\"createdAt\" is outside the supported range " +
                            formatHistoryDate(TimePoint(kEarliestDate)) + " to " +
                            formatHistoryDate(TimePoint(kLatestDate)) + ": " +
                            quotedForMessage(text));
        }
        return false;
    }

    bool wrongType(std::string_view key, simdjson::dom::element value, const char* expected) {
        return fail(quotedForMessage(key) + " must be " + expected + ", not " +
                    kindName(value.type()));
    }

    bool readString(std::string_view key, simdjson::dom::element value, std::string_view& out) {
        if (value.get_string().get(out) != simdjson::SUCCESS)
            return wrongType(key, value, "a string");
        return true;
    }

    bool readOptionalString(std::string_view key, simdjson::dom::element value,
                            std::optional<std::string>& out) {
        std::string_view s;
        if (!readString(key, value, s)) return false;
        out.emplace(s);
        return true;
    }

    bool readBool(std::string_view key, simdjson::dom::element value, bool& out) {
        if (value.get_bool().get(out) != simdjson::SUCCESS)
            return wrongType(key, value, "true or false");
        return true;
    }

    // Only an integer literal that fits 64 bits: 1.0 and 1e3 are numbers, not integers.
    bool readInteger(std::string_view key, simdjson::dom::element value, std::int64_t& out) {
        if (value.type() == simdjson::dom::element_type::INT64) {
            out = value.get_int64().value_unsafe();
            return true;
        }
        if (value.type() == simdjson::dom::element_type::UINT64)
            return fail(quotedForMessage(key) +
                        " is too large: " + std::to_string(value.get_uint64().value_unsafe()));
        return wrongType(key, value, "an integer");
    }

    std::size_t m_number = 0;
};

}  // namespace

std::optional<TimePoint> parseHistoryDate(std::string_view text) {
    TimePoint time;
    if (readDate(text, time) != DateProblem::none) return std::nullopt;
    return time;
}

static_assert(kHistoryDecodePadding >= simdjson::SIMDJSON_PADDING);

HistoryDecodeResult decodeHistory(std::string_view json, std::size_t readableBytesAfterEnd) {
    // The history is read once at start and on an import; a parser of its own per document
    // gives its buffers (some times the document's size) back at once, rather than keeping them
    // for the life of a long-running application.
    simdjson::dom::parser parser;
    // A byte-order mark is not JSON, but editors add one to files saved as UTF-8; it carries no
    // content, so an export edited by hand still imports.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (json.starts_with(kByteOrderMark)) json.remove_prefix(kByteOrderMark.size());
    HistoryDecodeResult result;
    if (json.empty()) {  // a view of nothing may have no bytes at all to hand to the parser
        result.error = "not valid JSON: the document is empty";
        return result;
    }
    simdjson::dom::element root;
    // simdjson checks the whole document, its UTF-8 included, before anything is read from it.
    const bool copyFirst = readableBytesAfterEnd < simdjson::SIMDJSON_PADDING;
    if (const auto error = parser.parse(json.data(), json.size(), copyFirst).get(root)) {
        result.error = std::string("not valid JSON: ") + simdjson::error_message(error);
        return result;
    }
    simdjson::dom::array clips;
    if (root.get_array().get(clips) != simdjson::SUCCESS) {
        result.error = std::string("not a list of clips: the document is ") +
                       kindName(root.type()) + ", not an array";
        return result;
    }
    result.clips.reserve(clips.size());
    ClipReader reader;
    std::size_t number = 0;
    for (const simdjson::dom::element element : clips) {
        ++number;
        simdjson::dom::object object;
        if (element.get_object().get(object) != simdjson::SUCCESS) {
            reader.failAt(number, std::string("not an object but ") + kindName(element.type()));
            break;
        }
        if (!reader.read(object, number, result.clips)) break;
    }
    if (!reader.error.empty()) {
        result.clips = {};
        result.error = std::move(reader.error);
    }
    return result;
}

}  // namespace kelvaro
