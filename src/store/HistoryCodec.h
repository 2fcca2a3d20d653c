#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ClipItem.h"
#include "json/JsonWriter.h"
#include "platform/Time.h"
#include "store/ClipList.h"

namespace kelvaro {

// The history file format: a JSON array of clip objects whose keys follow the ClipItem fields in
// order; ids as upper-case UUIDs, dates as whole-second UTC "YYYY-MM-DDTHH:MM:SSZ", the optional
// keys omitted when absent. The history file is compact; exports are pretty-printed.

// Appends one clip as a JSON object.
void appendClipJson(std::string& out, const ClipItem& clip,
                    JsonWriter::Layout layout = JsonWriter::Layout::compact);
std::string encodeHistory(std::span<const ClipItem> clips, JsonWriter::Layout layout);
std::string encodeHistory(const ClipList& clips, JsonWriter::Layout layout);
// A run of clips of the compact history document, made so that runs made apart join into the
// whole: preceded by the array's opening bracket when it is the first run, by a separator
// otherwise, and followed by the closing bracket when it is the last. Written over the bytes of
// `buffer`, whose room is used again.
void encodeHistoryPart(std::span<const ClipRecord* const> records, bool first, bool last,
                       std::string& buffer);

// An export: the history format, pretty-printed, holding everything the history does. An overflow
// clip whose full text fullText gives is written as an inline clip carrying that text (isOverflow
// false, no overflowPath or overflowByteCount), so that any reader of the format gets it whole;
// one whose text is not at hand keeps its history form.
using FullTextReader = std::function<std::optional<std::string>(const ClipItem&)>;
std::string encodeExport(std::span<const ClipItem> clips, const FullTextReader& fullText);
std::string encodeExport(const ClipList& clips, const FullTextReader& fullText);

struct HistoryDecodeResult {
    std::vector<ClipItem> clips;
    std::string error;  // empty when the whole document decoded; else the first problem found
    bool ok() const { return error.empty(); }
};

// Decodes a whole history document, all or nothing: malformed JSON or UTF-8, a missing required
// key, a value of the wrong JSON type, an unknown type name, a malformed id or a date in any
// other form rejects the whole document. null counts as absent; unknown keys are ignored, though
// their values must be JSON too, nested at most 1000 deep.
// Integers must be written as integers (1.0 and 1e3 are not) and fit 64 bits. Dates are
// YYYY-MM-DDTHH:MM:SSZ on real calendar days; a leap second (:60) is refused, as Unix time has
// no place for it. A known key given twice in one clip rejects the document. A leading UTF-8
// byte-order mark is skipped. When at least kHistoryDecodePadding bytes after the end of `json`
// may be read (a string read by Files::read has them), the document is parsed where it lies
// instead of being copied first.
HistoryDecodeResult decodeHistory(std::string_view json, std::size_t readableBytesAfterEnd = 0);
inline constexpr std::size_t kHistoryDecodePadding = 64;

// The same decoding, each clip made straight into the record the history keeps it in.
struct HistoryRecordsResult {
    std::vector<SharedClipRecord> records;
    std::string error;  // as HistoryDecodeResult's
    bool ok() const { return error.empty(); }
};
// With `threads` above one, a plain list of clip objects is cut into that many runs decoded side
// by side; the result, an error included, is the same as decoding it whole.
HistoryRecordsResult decodeHistoryRecords(std::string_view json,
                                          std::size_t readableBytesAfterEnd = 0,
                                          std::size_t threads = 1);
// How many threads decode a history document of that size at start: one for a small history,
// up to kMostHistoryDecodeThreads (as the machine has cores) for a large one.
inline constexpr std::size_t kMostHistoryDecodeThreads = 4;
std::size_t historyDecodeThreads(std::size_t documentBytes);

std::string formatHistoryDate(TimePoint time);  // fractions of a second are dropped
std::optional<TimePoint> parseHistoryDate(std::string_view text);

}  // namespace kelvaro
