// Feeds arbitrary bytes to the history decoder. Beyond not crashing, whatever it accepts must
// survive the round trip: encoding the clips (compact as saved, pretty as exported) and decoding
// again gives the same clips, field for field, and encoding those gives the same bytes. Decoded
// on several threads, as a large history file is at start, the bytes give the same result, the
// same error included.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "store/HistoryCodec.h"

namespace {

using kelvaro::ClipItem;
using kelvaro::HistoryDecodeResult;
using kelvaro::JsonWriter;

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "history round trip broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

bool sameFields(const ClipItem& a, const ClipItem& b) {
    return a.id == b.id && a.text == b.text && a.type == b.type && a.sourceApp == b.sourceApp &&
           a.createdAt == b.createdAt && a.isPinned == b.isPinned && a.customName == b.customName &&
           a.useCount == b.useCount && a.isOverflow == b.isOverflow &&
           a.overflowPath == b.overflowPath && a.overflowByteCount == b.overflowByteCount &&
           a.hasEmoji == b.hasEmoji;
}

void expectRoundTrip(const HistoryDecodeResult& original, JsonWriter::Layout layout) {
    const std::string encoded = kelvaro::encodeHistory(original.clips, layout);
    const HistoryDecodeResult again = kelvaro::decodeHistory(encoded);
    if (!again.ok()) fail(("the encoding does not decode: " + again.error).c_str(), encoded);
    if (again.clips.size() != original.clips.size()) fail("the clip count changed", encoded);
    for (std::size_t i = 0; i < again.clips.size(); ++i) {
        if (!sameFields(again.clips[i], original.clips[i]))
            fail(("clip " + std::to_string(i + 1) + " changed").c_str(), encoded);
    }
    if (kelvaro::encodeHistory(again.clips, layout) != encoded)
        fail("encoding again gives other bytes", encoded);
}

void expectSameOnThreads(std::string_view input, const HistoryDecodeResult& whole) {
    const std::string buffer =
        std::string(input) + std::string(kelvaro::kHistoryDecodePadding, ' ');
    const kelvaro::HistoryRecordsResult onThreads = kelvaro::decodeHistoryRecords(
        std::string_view(buffer).substr(0, input.size()), kelvaro::kHistoryDecodePadding, 3);
    if (onThreads.error != whole.error)
        fail("decoded on threads, the error differs", onThreads.error + "\n" + whole.error);
    if (onThreads.records.size() != whole.clips.size())
        fail("on threads, the clip count differs", "");
    for (std::size_t i = 0; i < whole.clips.size(); ++i) {
        if (!sameFields(onThreads.records[i]->clip, whole.clips[i]))
            fail(("on threads, clip " + std::to_string(i + 1) + " differs").c_str(), "");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const HistoryDecodeResult decoded = kelvaro::decodeHistory(input);
    expectSameOnThreads(input, decoded);
    if (!decoded.ok()) {
        // All or nothing: a rejected document yields no clips.
        if (!decoded.clips.empty()) fail("clips returned with an error", decoded.error);
        return 0;
    }
    if (!decoded.error.empty()) fail("accepted with an error", decoded.error);
    expectRoundTrip(decoded, JsonWriter::Layout::compact);
    expectRoundTrip(decoded, JsonWriter::Layout::pretty);

    // The store saves by joining each clip's own compact object.
    std::string joined = "[";
    for (const ClipItem& clip : decoded.clips) {
        if (joined.size() > 1) joined += ',';
        kelvaro::appendClipJson(joined, clip);
    }
    joined += ']';
    if (joined != kelvaro::encodeHistory(decoded.clips, JsonWriter::Layout::compact))
        fail("joined clip objects differ from the encoded history", joined);
    return 0;
}
