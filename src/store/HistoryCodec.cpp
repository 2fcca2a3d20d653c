#include "store/HistoryCodec.h"

#include <chrono>

namespace kelvaro {

namespace {

constexpr std::size_t kUuidLength = 36;
constexpr std::size_t kDateLength = 20;  // YYYY-MM-DDTHH:MM:SSZ

// Upper-case 8-4-4-4-12 form, written without a temporary string: the encoder runs per clip.
void formatUuid(const Uuid& id, char (&out)[kUuidLength]) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::size_t pos = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out[pos++] = '-';
        out[pos++] = kDigits[id.bytes()[i] >> 4];
        out[pos++] = kDigits[id.bytes()[i] & 0x0F];
    }
}

void putDigits(char* at, unsigned value, int width) {
    for (int k = width - 1; k >= 0; --k) {
        at[k] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// A TimePoint holds only a few centuries around 1970 (nanoseconds in 64 bits), so every year it
// can hold has four digits.
void formatDate(TimePoint time, char (&out)[kDateLength]) {
    using namespace std::chrono;
    // floor, not a cast: a fraction is dropped toward the past, before 1970 as well.
    const auto secs = floor<seconds>(time);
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
}

// One clip object, its keys in ClipItem field order.
void writeClip(JsonWriter& w, const ClipItem& clip) {
    char id[kUuidLength];
    formatUuid(clip.id, id);
    char date[kDateLength];
    formatDate(clip.createdAt, date);

    w.beginObject();
    w.key("id");
    w.string({id, kUuidLength});
    w.key("text");
    w.string(clip.text);
    w.key("type");
    w.string(clipTypeRawValue(clip.type));
    if (clip.sourceApp) {
        w.key("sourceApp");
        w.string(*clip.sourceApp);
    }
    w.key("createdAt");
    w.string({date, kDateLength});
    w.key("isPinned");
    w.boolean(clip.isPinned);
    if (clip.customName) {
        w.key("customName");
        w.string(*clip.customName);
    }
    w.key("useCount");
    w.integer(clip.useCount);
    w.key("isOverflow");
    w.boolean(clip.isOverflow);
    if (clip.overflowPath) {
        w.key("overflowPath");
        w.string(*clip.overflowPath);
    }
    if (clip.overflowByteCount) {
        w.key("overflowByteCount");
        w.integer(*clip.overflowByteCount);
    }
    w.key("hasEmoji");
    w.boolean(clip.hasEmoji);
    w.endObject();
}

}  // namespace

void appendClipJson(std::string& out, const ClipItem& clip, JsonWriter::Layout layout) {
    JsonWriter w(out, layout);
    writeClip(w, clip);
}

std::string encodeHistory(std::span<const ClipItem> clips, JsonWriter::Layout layout) {
    std::size_t estimate = 2;
    for (const ClipItem& clip : clips) estimate += clip.text.size() + 256;
    std::string out;
    out.reserve(estimate);
    JsonWriter w(out, layout);
    w.beginArray();
    for (const ClipItem& clip : clips) writeClip(w, clip);
    w.endArray();
    return out;
}

std::string formatHistoryDate(TimePoint time) {
    char date[kDateLength];
    formatDate(time, date);
    return std::string(date, kDateLength);
}

std::optional<TimePoint> parseHistoryDate(std::string_view text) {
    (void)text;
    return std::nullopt;
}

HistoryDecodeResult decodeHistory(std::string_view json) {
    (void)json;
    return {{}, "reading history files is not built yet"};
}

}  // namespace kelvaro
