#include "store/HistoryCodec.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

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

namespace od = simdjson::ondemand;

// The deepest a document may nest, the list of clips counting as one and each clip as two. The
// parser keeps a place for each level it enters, up to its own bound (1024): a value nested
// deeper is refused before the parser is asked to enter it.
constexpr std::size_t kMostNesting = 1000;
constexpr std::size_t kClipValueDepth = 3;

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

std::string notValidJson(simdjson::error_code error) {
    return std::string("not valid JSON: ") + simdjson::error_message(error);
}

// What a value is, in the words of a message.
template <typename Value>
const char* kindName(Value& value) {
    od::json_type type{};
    if (value.type().get(type) != simdjson::SUCCESS) return "a value";
    switch (type) {
        case od::json_type::array:
            return "an array";
        case od::json_type::object:
            return "an object";
        case od::json_type::number: {
            od::number_type number{};
            if (value.get_number_type().get(number) != simdjson::SUCCESS) return "a number";
            return number == od::number_type::floating_point_number
                       ? "a number with a fraction or exponent"
                       : "an integer";
        }
        case od::json_type::string:
            return "a string";
        case od::json_type::boolean:
            return "true or false";
        case od::json_type::null:
            return "null";
    }
    return "a value";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hexadecimal digits of a \u escape at `at` (just after the u); -1 when they are not.
long escapedUnit(std::string_view inside, std::size_t at) {
    if (at + 4 > inside.size()) return -1;
    long unit = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
        const int digit = hexDigit(inside[k]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

void appendUtf8(std::string& out, long point) {
    const auto byte = [&](long value) { out.push_back(static_cast<char>(value)); };
    if (point < 0x80) {
        byte(point);
    } else if (point < 0x800) {
        byte(0xC0 | (point >> 6));
        byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        byte(0xE0 | (point >> 12));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    } else {
        byte(0xF0 | (point >> 18));
        byte(0x80 | ((point >> 12) & 0x3F));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    }
}

// The inside of a JSON string (what lies between its quotes) with its escapes undone, appended
// to out: the runs between escapes are copied whole. False for an escape JSON does not know and
// for half a surrogate pair standing alone. The parser has checked the rest: the UTF-8, and that
// no control character stands unescaped.
bool appendUnescaped(std::string_view inside, std::string& out) {
    std::size_t at = 0;
    while (at < inside.size()) {
        const std::size_t escape = inside.find('\\', at);
        out.append(inside.substr(at, escape - at));
        if (escape == std::string_view::npos) return true;
        if (escape + 1 >= inside.size()) return false;
        at = escape + 2;
        switch (inside[escape + 1]) {
            case '"':
                out.push_back('"');
                break;
            case '\\':
                out.push_back('\\');
                break;
            case '/':
                out.push_back('/');
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                long point = escapedUnit(inside, at);
                if (point < 0) return false;
                at += 4;
                if (point >= 0xDC00 && point <= 0xDFFF) return false;
                if (point >= 0xD800 && point <= 0xDBFF) {
                    const bool pairFollows =
                        at + 2 <= inside.size() && inside[at] == '\\' && inside[at + 1] == 'u';
                    const long low = pairFollows ? escapedUnit(inside, at + 2) : -1;
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
                    at += 6;
                }
                appendUtf8(out, point);
                break;
            }
            default:
                return false;
        }
    }
    return true;
}

// Decodes the clip objects of one document as the parser walks it, without a tree of the whole
// document beside it: a text without escapes is copied straight from the file's bytes into its
// clip. Every problem is described once, in the words of the file, and stops the whole decoding.
class ClipReader {
public:
    // Reads one clip object into `clip`; false with `error` set when it cannot be taken.
    bool read(od::object& object, std::size_t number, ClipItem& clip) {
        m_number = number;
        unsigned seen = 0;   // keys met, null or not
        unsigned given = 0;  // keys met with a value other than null
        for (auto member : object) {
            od::field field;
            if (const auto code = std::move(member).get(field)) return failJson(code);
            std::string_view name;
            if (!readKey(field, name)) return false;
            const Key key = keyOf(name);
            // Other writers' keys are no business of ours, but they must be JSON all the same.
            if (key == kUnknown) {
                if (!checkValue(field.value(), kClipValueDepth)) return false;
                continue;
            }
            // The same key twice is ambiguous (readers differ on which one counts) and is never
            // written by this format's writer, so such an object counts as damaged.
            if (seen & key) return fail("key " + quotedForMessage(name) + " appears twice");
            seen |= key;
            od::value& value = field.value();
            bool null = false;
            if (!readNull(value, null)) return false;
            if (null) continue;  // null counts as absent
            given |= key;
            if (!readField(key, name, value, clip)) return false;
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
    // The document is not JSON; the parser found it out here.
    bool failJson(simdjson::error_code code) {
        error = notValidJson(code);
        return false;
    }

    std::string error;

private:
    bool readKey(od::field& field, std::string_view& name) {
        // Keys are written plain; only one spelled with escapes needs unescaping.
        const char* start = field.key().raw();
        const char* end = start;
        while (*end != '"' && *end != '\\') ++end;  // the parser found the closing quote
        if (*end == '"') {
            name = std::string_view(start, static_cast<std::size_t>(end - start));
            return true;
        }
        if (const auto code = field.unescaped_key().get(name)) return failJson(code);
        return true;
    }

    bool readNull(od::value& value, bool& null) {
        od::json_type type{};
        if (const auto code = value.type().get(type)) return failJson(code);
        if (type != od::json_type::null) return true;
        if (const auto code = value.is_null().get(null)) return failJson(code);
        if (!null) return failJson(simdjson::N_ATOM_ERROR);
        return true;
    }

    // Walks a value no field takes, so that what the parser would otherwise pass over unread is
    // checked too: a damaged value anywhere makes the document damaged.
    bool checkValue(od::value value, std::size_t depth) {
        if (depth >= kMostNesting) return failJson(simdjson::DEPTH_ERROR);
        od::json_type type{};
        if (const auto code = value.type().get(type)) return failJson(code);
        switch (type) {
            case od::json_type::array: {
                od::array array;
                if (const auto code = value.get_array().get(array)) return failJson(code);
                for (auto element : array) {
                    od::value inner;
                    if (const auto code = std::move(element).get(inner)) return failJson(code);
                    if (!checkValue(inner, depth + 1)) return false;
                }
                return true;
            }
            case od::json_type::object: {
                od::object object;
                if (const auto code = value.get_object().get(object)) return failJson(code);
                for (auto member : object) {
                    od::field field;
                    std::string_view name;
                    if (const auto code = std::move(member).get(field)) return failJson(code);
                    if (!readKey(field, name) || !checkValue(field.value(), depth + 1))
                        return false;
                }
                return true;
            }
            case od::json_type::number: {
                od::number number;
                if (const auto code = value.get_number().get(number)) return failJson(code);
                return true;
            }
            case od::json_type::string: {
                std::string_view text;
                if (const auto code = value.get_string().get(text)) return failJson(code);
                return true;
            }
            case od::json_type::boolean: {
                bool flag = false;
                if (const auto code = value.get_bool().get(flag)) return failJson(code);
                return true;
            }
            case od::json_type::null: {
                bool null = false;
                return readNull(value, null);
            }
        }
        return true;
    }

    bool readField(Key key, std::string_view name, od::value& value, ClipItem& clip) {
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
                return readStringInto(name, value, clip.text);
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

    bool wrongType(std::string_view key, od::value& value, const char* expected) {
        return fail(quotedForMessage(key) + " must be " + expected + ", not " + kindName(value));
    }

    bool isOfType(od::value& value, od::json_type wanted, bool& is) {
        od::json_type type{};
        if (const auto code = value.type().get(type)) return failJson(code);
        is = type == wanted;
        return true;
    }

    // The string's characters: straight from the document's bytes when it holds no escape (the
    // parser has checked its UTF-8 and that it holds no raw control character), else unescaped
    // by the parser. The view lasts as long as the document.
    bool readString(std::string_view key, od::value& value, std::string_view& out) {
        bool isString = false;
        if (!isOfType(value, od::json_type::string, isString)) return false;
        if (!isString) return wrongType(key, value, "a string");
        // The quoted string and the white space after it.
        const std::string_view token = value.raw_json_token();
        const std::size_t closing = token.find_last_of('"');
        if (closing != 0 && closing != std::string_view::npos) {
            const std::string_view inside = token.substr(1, closing - 1);
            if (inside.find('\\') == std::string_view::npos) {
                out = inside;
                return true;
            }
        }
        if (const auto code = value.get_string().get(out)) return failJson(code);
        return true;
    }

    // The same into a string of the clip's: the characters are copied from the document's bytes
    // once, their escapes undone on the way.
    bool readStringInto(std::string_view key, od::value& value, std::string& out) {
        bool isString = false;
        if (!isOfType(value, od::json_type::string, isString)) return false;
        if (!isString) return wrongType(key, value, "a string");
        const std::string_view token = value.raw_json_token();
        const std::size_t closing = token.find_last_of('"');
        if (closing == 0 || closing == std::string_view::npos) {
            std::string_view unescaped;
            if (const auto code = value.get_string().get(unescaped)) return failJson(code);
            out.assign(unescaped);
            return true;
        }
        const std::string_view inside = token.substr(1, closing - 1);
        out.clear();
        if (inside.find('\\') == std::string_view::npos) {
            out.assign(inside);
            return true;
        }
        out.reserve(inside.size());
        if (!appendUnescaped(inside, out)) return failJson(simdjson::STRING_ERROR);
        return true;
    }

    bool readOptionalString(std::string_view key, od::value& value,
                            std::optional<std::string>& out) {
        if (!readStringInto(key, value, out.emplace())) return false;
        return true;
    }

    bool readBool(std::string_view key, od::value& value, bool& out) {
        bool isBool = false;
        if (!isOfType(value, od::json_type::boolean, isBool)) return false;
        if (!isBool) return wrongType(key, value, "true or false");
        if (const auto code = value.get_bool().get(out)) return failJson(code);
        return true;
    }

    // Only an integer literal that fits 64 bits: 1.0 and 1e3 are numbers, not integers.
    bool readInteger(std::string_view key, od::value& value, std::int64_t& out) {
        bool isNumber = false;
        if (!isOfType(value, od::json_type::number, isNumber)) return false;
        if (!isNumber) return wrongType(key, value, "an integer");
        od::number_type number{};
        if (const auto code = value.get_number_type().get(number)) return failJson(code);
        if (number == od::number_type::signed_integer) {
            if (const auto code = value.get_int64().get(out)) return failJson(code);
            return true;
        }
        if (number == od::number_type::unsigned_integer) {
            std::uint64_t large = 0;
            if (const auto code = value.get_uint64().get(large)) return failJson(code);
            return fail(quotedForMessage(key) + " is too large: " + std::to_string(large));
        }
        return wrongType(key, value, "an integer");
    }

    std::size_t m_number = 0;
};

// A clip whose every field is given: a default ClipItem would first draw a random id.
ClipItem blankClip() {
    return ClipItem{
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
    };
}

// Decodes the whole document, calling newClip() for a clip to fill in place for each clip object
// in order; the error, empty when the whole document decoded. The caller drops what it made when
// there is one.
template <typename NewClip>
std::string decodeClips(std::string_view json, std::size_t readableBytesAfterEnd, NewClip newClip) {
    // A byte-order mark is not JSON, but editors add one to files saved as UTF-8; it carries no
    // content, so an export edited by hand still imports.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (json.starts_with(kByteOrderMark)) json.remove_prefix(kByteOrderMark.size());
    if (json.empty()) return "not valid JSON: the document is empty";

    // The history is read once at start and on an import; a parser of its own per document
    // gives its buffers back at once, rather than keeping them for the life of a long-running
    // application. Its first pass checks the whole document's UTF-8 and string structure before
    // anything is read from it; the rest is checked as the clips are read.
    od::parser parser;
    std::optional<simdjson::padded_string> copy;
    if (readableBytesAfterEnd < simdjson::SIMDJSON_PADDING) copy.emplace(json);
    const simdjson::padded_string_view input =
        copy ? simdjson::padded_string_view(*copy)
             : simdjson::padded_string_view(json.data(), json.size(),
                                            json.size() + readableBytesAfterEnd);
    od::document document;
    if (const auto code = parser.iterate(input).get(document)) return notValidJson(code);
    od::array clips;
    if (const auto code = document.get_array().get(clips)) {
        if (code != simdjson::INCORRECT_TYPE) return notValidJson(code);
        return std::string("not a list of clips: the document is ") + kindName(document) +
               ", not an array";
    }
    ClipReader reader;
    std::size_t number = 0;
    for (auto element : clips) {
        ++number;
        od::value value;
        if (const auto code = std::move(element).get(value)) return notValidJson(code);
        od::object object;
        if (const auto code = value.get_object().get(object)) {
            if (code != simdjson::INCORRECT_TYPE) return notValidJson(code);
            reader.failAt(number, std::string("not an object but ") + kindName(value));
            return std::move(reader.error);
        }
        if (!reader.read(object, number, newClip())) return std::move(reader.error);
    }
    // Past the end of the list there is nothing more to read, not even an error.
    const char* after = nullptr;
    if (document.current_location().get(after) != simdjson::OUT_OF_BOUNDS)
        return notValidJson(simdjson::TRAILING_CONTENT);
    return {};
}

bool isJsonSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where one clip object of the list ends and the next begins.
struct ClipBoundary {
    std::size_t previousEnd;  // just past the '}' closing the clip before
    std::size_t nextStart;    // at the '{' opening the next one
};

// The first place at or after `from` where the bytes read `}`, `,`, `{` and a key made of letters
// followed by `:` (with space allowed between). In valid JSON such bytes are never inside a
// string: a '"' there would end the string, and no letter may follow a string's end. So they are
// an object ending and one starting, next to each other; whether they are two clips of the list
// or two objects nested deeper inside one is found out by decoding the pieces they cut.
std::optional<ClipBoundary> findClipBoundary(std::string_view json, std::size_t from,
                                             std::size_t limit) {
    const char* const base = json.data();
    const auto skipSpace = [&](std::size_t at) {
        while (at < json.size() && isJsonSpace(base[at])) ++at;
        return at;
    };
    while (from < limit) {
        const void* found = std::memchr(base + from, '}', limit - from);
        if (!found) return std::nullopt;
        const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(found) - base);
        from = close + 1;
        std::size_t at = skipSpace(close + 1);
        if (at >= json.size() || base[at] != ',') continue;
        at = skipSpace(at + 1);
        if (at >= json.size() || base[at] != '{') continue;
        const std::size_t open = at;
        at = skipSpace(at + 1);
        if (at >= json.size() || base[at] != '"') continue;
        std::size_t key = at + 1;
        while (key < json.size() && isLetter(base[key])) ++key;
        if (key == at + 1 || key >= json.size() || base[key] != '"') continue;
        at = skipSpace(key + 1);
        if (at >= json.size() || base[at] != ':') continue;
        return ClipBoundary{close + 1, open};
    }
    return std::nullopt;
}

// Decodes the clip objects between `begin` and `end` (the first '{' of a clip and just past the
// last '}' of a later one), each clip parsed as a document of its own. False as soon as a piece
// is not exactly one clip object; what is wrong is then left to the decoding of the whole.
bool decodeClipRun(std::string_view json, std::size_t readableBytesAfterEnd, std::size_t begin,
                   std::size_t end, std::vector<SharedClipRecord>& records) {
    od::parser parser;
    ClipReader reader;
    std::size_t at = begin;
    while (at < end) {
        const std::optional<ClipBoundary> next = findClipBoundary(json, at + 1, end);
        const std::size_t pieceEnd = next ? next->previousEnd : end;
        const std::size_t readable = json.size() - pieceEnd + readableBytesAfterEnd;
        const simdjson::padded_string_view piece(json.data() + at, pieceEnd - at,
                                                 pieceEnd - at + readable);
        od::document document;
        od::object object;
        if (parser.iterate(piece).get(document) || document.get_object().get(object)) return false;
        auto record = std::make_shared<ClipRecord>(ClipRecord{blankClip(), {}});
        if (!reader.read(object, records.size() + 1, record->clip)) return false;
        const char* after = nullptr;
        if (document.current_location().get(after) != simdjson::OUT_OF_BOUNDS) return false;
        records.push_back(std::move(record));
        if (!next) break;
        at = next->nextStart;
    }
    return true;
}

// The list of clips decoded by `threads` threads, each taking a run of clips cut at a clip
// boundary near an equal share of the bytes; nothing when the document is not a plain list of
// clip objects so cut, or any run fails (the decoding of the whole then says why).
std::optional<std::vector<SharedClipRecord>> decodeRecordsInParallel(
    std::string_view json, std::size_t readableBytesAfterEnd, std::size_t threads) {
    // The list's brackets, with nothing but space around them, and a clip object first.
    std::size_t begin = 0;
    while (begin < json.size() && isJsonSpace(json[begin])) ++begin;
    std::size_t end = json.size();
    while (end > begin && isJsonSpace(json[end - 1])) --end;
    if (end - begin < 2 || json[begin] != '[' || json[end - 1] != ']') return std::nullopt;
    ++begin;
    --end;
    while (begin < end && isJsonSpace(json[begin])) ++begin;
    while (end > begin && isJsonSpace(json[end - 1])) --end;
    if (begin == end || json[begin] != '{' || json[end - 1] != '}') return std::nullopt;

    std::vector<std::size_t> starts{begin};
    std::vector<std::size_t> ends;
    const std::size_t share = (end - begin) / threads;
    for (std::size_t i = 1; i < threads; ++i) {
        const std::size_t target = std::max(begin + i * share, starts.back() + 1);
        if (target >= end) break;
        const std::optional<ClipBoundary> cut = findClipBoundary(json, target, end);
        if (!cut) break;
        ends.push_back(cut->previousEnd);
        starts.push_back(cut->nextStart);
    }
    ends.push_back(end);

    const std::size_t runs = starts.size();
    std::vector<std::vector<SharedClipRecord>> decoded(runs);
    std::vector<char> succeeded(runs, 0);
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(runs - 1);
        for (std::size_t i = 1; i < runs; ++i) {
            helpers.emplace_back([&, i] {
                succeeded[i] =
                    decodeClipRun(json, readableBytesAfterEnd, starts[i], ends[i], decoded[i]);
            });
        }
        succeeded[0] = decodeClipRun(json, readableBytesAfterEnd, starts[0], ends[0], decoded[0]);
    }
    if (std::find(succeeded.begin(), succeeded.end(), 0) != succeeded.end()) return std::nullopt;
    std::vector<SharedClipRecord> records = std::move(decoded[0]);
    std::size_t total = 0;
    for (const auto& run : decoded) total += run.size();
    records.reserve(total);
    for (std::size_t i = 1; i < runs; ++i)
        std::move(decoded[i].begin(), decoded[i].end(), std::back_inserter(records));
    return records;
}

}  // namespace

std::size_t historyDecodeThreads(std::size_t documentBytes) {
    constexpr std::size_t kBytesPerThread = 2 << 20;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(documentBytes / kBytesPerThread, 1,
                                   std::min(cores, kMostHistoryDecodeThreads));
}

std::optional<TimePoint> parseHistoryDate(std::string_view text) {
    TimePoint time;
    if (readDate(text, time) != DateProblem::none) return std::nullopt;
    return time;
}

static_assert(kHistoryDecodePadding >= simdjson::SIMDJSON_PADDING);

HistoryDecodeResult decodeHistory(std::string_view json, std::size_t readableBytesAfterEnd) {
    HistoryDecodeResult result;
    result.error = decodeClips(json, readableBytesAfterEnd, [&]() -> ClipItem& {
        return result.clips.emplace_back(blankClip());
    });
    if (!result.error.empty()) result.clips = {};
    return result;
}

HistoryRecordsResult decodeHistoryRecords(std::string_view json, std::size_t readableBytesAfterEnd,
                                          std::size_t threads) {
    HistoryRecordsResult result;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (threads > 1 && readableBytesAfterEnd >= simdjson::SIMDJSON_PADDING &&
        !json.starts_with(kByteOrderMark)) {
        if (auto records = decodeRecordsInParallel(json, readableBytesAfterEnd, threads)) {
            result.records = std::move(*records);
            return result;
        }
    }
    result.error = decodeClips(json, readableBytesAfterEnd, [&]() -> ClipItem& {
        auto record = std::make_shared<ClipRecord>(ClipRecord{blankClip(), {}});
        ClipItem& clip = record->clip;
        result.records.push_back(std::move(record));
        return clip;
    });
    if (!result.error.empty()) result.records = {};
    return result;
}

}  // namespace kelvaro
