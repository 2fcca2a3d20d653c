// Benchmarks of the history format: decoding a whole history, encoding it, encoding one clip.

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/HistoryCodec.h"

namespace kelvaro {
namespace {

// Pieces of the kinds of text people copy: prose, code with quotes, backslashes and tabs,
// addresses with slashes, accented Latin, CJK, emoji, line breaks.
constexpr std::array<std::string_view, 12> kPieces = {
    "The quick brown fox jumps over the lazy dog. ",
    "if (value != nullptr) {\n\treturn \"done\";\n}\n",
    "https://example.org/path/to/page?query=1&other=two#anchor ",
    "C:\\Users\\someone\\Documents\\report.txt ",
    "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e, na\xC3\xAFve fa\xC3\xA7"
    "ade. ",
    "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0\xE3\x81\xA7"
    "\xE3\x81\x99\xE3\x80\x82",
    "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89 party ",
    "SELECT id, name FROM clips WHERE pinned = 1 ORDER BY created_at DESC;\n",
    "  - item one\n  - item two\n",
    "{\"key\": [1, 2, 3], \"nested\": {\"a\": true}}\n",
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor. ",
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80! ",
};

constexpr std::array<ClipType, 5> kTypes = {ClipType::plainText, ClipType::url, ClipType::email,
                                            ClipType::code, ClipType::file};

// A history of `count` clips of about 1 KB of varied text each, the same on every run.
std::vector<ClipItem> sampleHistory(std::size_t count) {
    std::mt19937_64 random(20240501);
    std::vector<ClipItem> clips;
    clips.reserve(count);
    const TimePoint newest = timeFromUnixSeconds(1714555800);
    for (std::size_t i = 0; i < count; ++i) {
        ClipItem clip;
        const std::size_t target = 800 + random() % 200;
        while (clip.text.size() < target) clip.text += kPieces[random() % kPieces.size()];
        clip.type = kTypes[random() % kTypes.size()];
        if (random() % 2) clip.sourceApp = "Text Editor";
        clip.createdAt = newest - std::chrono::seconds(37 * static_cast<long>(i));
        clip.isPinned = random() % 10 == 0;
        if (random() % 8 == 0) clip.customName = "Named clip " + std::to_string(i);
        clip.useCount = static_cast<std::int64_t>(random() % 50);
        if (random() % 20 == 0) {
            clip.isOverflow = true;
            clip.overflowPath = "/home/someone/.local/share/com.KEL.Kelvaro/overflow/" +
                                clip.id.toString() + ".txt";
            clip.overflowByteCount = 100000;
        }
        clip.hasEmoji = clip.text.find("\xF0\x9F") != std::string::npos;
        clips.push_back(std::move(clip));
    }
    return clips;
}

// Loading as the store does at start: the whole file checked and decoded into clips. Freeing the
// previous run's clips is not loading, so it happens outside the timed part.
void BM_LoadHistory(benchmark::State& state) {
    std::string file = encodeHistory(sampleHistory(static_cast<std::size_t>(state.range(0))),
                                     JsonWriter::Layout::compact);
    file.reserve(file.size() + kHistoryDecodePadding);  // as Files::read leaves it
    HistoryDecodeResult result;
    for (auto _ : state) {
        result = decodeHistory(file, file.capacity() - file.size());
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.clips.data());
        state.PauseTiming();
        result = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["fileBytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_LoadHistory)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EncodeHistory(benchmark::State& state) {
    const std::vector<ClipItem> clips = sampleHistory(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = encodeHistory(clips, JsonWriter::Layout::compact);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeHistory)->Arg(10000)->Unit(benchmark::kMillisecond);

// One clip object on its own, as the fuzzer and the tests build documents. The clips are many,
// so that the branch predictor cannot learn them by heart.
void BM_AppendClipJson(benchmark::State& state) {
    const std::vector<ClipItem> clips = sampleHistory(10000);
    std::string out;
    std::size_t bytes = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        out.clear();
        appendClipJson(out, clips[next]);
        next = (next + 1) % clips.size();
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_AppendClipJson);

}  // namespace
}  // namespace kelvaro
