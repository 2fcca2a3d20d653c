// Benchmarks of the history store: saving, loading, filtering, trimming.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/linux/LinuxFiles.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"
#include "store/HistoryCodec.h"
#include "store/HistoryEncoderPool.h"

namespace kelvaro {
namespace {

constexpr std::array<std::string_view, 24> kWords = {
    "the",    "Quick", "brown",  "fox",    "jumps",   "over",   "lazy",    "dog",
    "return", "value", "Config", "server", "request", "Kelvin", "history", "panel",
    "café",   "naïve", "Straße", "build",  "release", "notes",  "Meeting", "tomorrow",
};

// About `bytes` of prose-like text, different for every seed.
std::string sampleText(std::mt19937_64& random, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 16);
    while (text.size() < bytes) {
        text += kWords[random() % kWords.size()];
        text += random() % 12 == 0 ? '\n' : ' ';
    }
    return text;
}

// Texts of ASCII alone are searched where they stand; the others through a folded copy.
enum class Letters { withAccents, asciiOnly };

// `count` distinct clips of about `bytes` each, newest first, a few of them pinned.
std::vector<ClipItem> sampleClips(std::size_t count, std::size_t bytes,
                                  Letters letters = Letters::withAccents) {
    std::mt19937_64 random(20240501);
    std::vector<ClipItem> clips(count);
    const TimePoint newest = timeFromUnixSeconds(FakeScheduler::kDefaultStartUnixSeconds);
    for (std::size_t i = 0; i < count; ++i) {
        ClipItem& clip = clips[i];
        clip.text = std::to_string(i) + " " + sampleText(random, bytes);
        if (letters == Letters::asciiOnly) {
            for (char& c : clip.text)
                if (static_cast<unsigned char>(c) >= 0x80) c = 'e';
        }
        if (i % 100 == 0) clip.text += " Invoice";
        clip.type = i % 7 == 0 ? ClipType::code : ClipType::plainText;
        if (i % 3 == 0) clip.sourceApp = "Text Editor";
        clip.createdAt = newest - std::chrono::seconds(30 * static_cast<long>(i));
        clip.isPinned = i % 50 == 0;
    }
    return clips;
}

// An empty folder under the temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kelvaro-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) m_path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The real file system with the application-support folder inside a temporary folder.
class ScopedDataHome {
public:
    explicit ScopedDataHome(const std::filesystem::path& dir) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) m_old = old;
        ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~ScopedDataHome() {
        if (m_old) {
            ::setenv("XDG_DATA_HOME", m_old->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

private:
    std::optional<std::string> m_old;
};

std::filesystem::path historyFileIn(const Files& files) {
    return files.applicationSupportDirectory() / "com.KEL.Kelvaro" / "clips.json";
}

// The history sizes the per-copy costs are compared at: they should not grow with it.
void historySizes(benchmark::internal::Benchmark* bench) {
    bench->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

// A full history of `count` clips of about 1 KB, so that every copy also trims one.
struct FullHistory {
    FakeScheduler scheduler;
    FakeUserDefaults defaults;
    std::optional<Settings> settings;
    explicit FullHistory(std::size_t count) {
        defaults.set("maxClips", static_cast<std::int64_t>(count));
        defaults.set("maxTotalSizeMB", std::int64_t{1000});
        settings.emplace(defaults);
    }
};

ClipItem newCopy(FakeScheduler& scheduler, const std::string& body, std::size_t n) {
    ClipItem clip;
    clip.text = "new " + std::to_string(n) + body;
    clip.createdAt = scheduler.now();
    return clip;
}

// What a copy costs the main thread: the insert, the trim and handing the history to the writer.
// The writer's work (encoding and writing) is left out of the time, as it runs on a thread of its
// own, but it runs between copies so that each copy hands over a fresh snapshot.
void BM_CopyToMemory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    FullHistory setup(count);
    FakeFiles files;
    files.putFile(historyFileIn(files),
                  encodeHistory(sampleClips(count, 1000), JsonWriter::Layout::compact));
    ClipStore store(setup.scheduler, files, *setup.settings);
    if (store.clips().size() != count) {
        state.SkipWithError("the history did not load");
        return;
    }
    files.holdBackgroundWrites(true);
    std::mt19937_64 random(7);
    const std::string body = sampleText(random, 1000);
    std::size_t n = 0;
    for (auto _ : state) {
        store.addClip(newCopy(setup.scheduler, body, n++));
        state.PauseTiming();
        files.finishBackgroundWrites();
        state.ResumeTiming();
    }
}
// The writer's paused work dominates the wall time; a fixed number of copies keeps it short.
BENCHMARK(BM_CopyToMemory)->Apply(historySizes)->Iterations(100);

// A copy until its history is in the file on a real disk: the main thread's part, then the
// writer's (the snapshot encoded in pieces by the store's encoder threads while the writer puts
// them into a temporary file, then the rename), run here on the benchmark's thread.
void BM_CopyToDisk(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TempFolder temp;
    ScopedDataHome home(temp.path());
    LinuxFiles files;
    FullHistory setup(count);
    const std::filesystem::path historyFile = historyFileIn(files);
    files.createDirectories(historyFile.parent_path());
    files.writeAtomically(historyFile,
                          encodeHistory(sampleClips(count, 1000), JsonWriter::Layout::compact));
    ClipStore store(setup.scheduler, files, *setup.settings);
    if (store.clips().size() != count) {
        state.SkipWithError("the history did not load");
        return;
    }
    std::mt19937_64 random(7);
    const std::string body = sampleText(random, 1000);
    std::size_t n = 0;
    for (auto _ : state) store.addClip(newCopy(setup.scheduler, body, n++));
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(historyFile));
}
BENCHMARK(BM_CopyToDisk)->Apply(historySizes)->Iterations(20);

// Start: reading and decoding the history file and building the store from it, the file on a
// real disk as the application finds it.
void BM_StartWithHistory(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    FullHistory setup(count);
    TempFolder temp;
    ScopedDataHome home(temp.path());
    LinuxFiles files;
    const std::filesystem::path historyFile = historyFileIn(files);
    files.createDirectories(historyFile.parent_path());
    files.writeAtomically(historyFile,
                          encodeHistory(sampleClips(count, 1000), JsonWriter::Layout::compact));
    for (auto _ : state) {
        auto store = std::make_unique<ClipStore>(setup.scheduler, files, *setup.settings);
        benchmark::DoNotOptimize(store->clips().size());
        state.PauseTiming();
        store.reset();  // going away is not part of the start
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartWithHistory)->Apply(historySizes)->Iterations(5);

// The first search keystroke after start, which works out how to search each clip's texts, and
// folds into a copy those that are not ASCII alone: every text here has accented letters, or
// (the second argument) none.
void BM_FirstSearch(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    FullHistory setup(count);
    FakeFiles files;
    const Letters letters = state.range(1) != 0 ? Letters::asciiOnly : Letters::withAccents;
    files.putFile(historyFileIn(files),
                  encodeHistory(sampleClips(count, 1000, letters), JsonWriter::Layout::compact));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ClipStore>(setup.scheduler, files, *setup.settings);
        state.ResumeTiming();
        benchmark::DoNotOptimize(store->filteredClips(FilterTab::all, "INV").size());
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstSearch)
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The floor for the above: writing the same bytes atomically to the same place.
void BM_WriteSameBytes(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TempFolder temp;
    ScopedDataHome home(temp.path());
    LinuxFiles files;
    const std::filesystem::path historyFile = historyFileIn(files);
    files.createDirectories(historyFile.parent_path());
    const std::string bytes = encodeHistory(sampleClips(count, 1000), JsonWriter::Layout::compact);
    for (auto _ : state) {
        if (!files.writeAtomically(historyFile, bytes)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    state.counters["fileBytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteSameBytes)->Apply(historySizes);

// A sink that only counts what it is given.
class CountingSink final : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        m_bytes += bytes.size();
        return true;
    }
    std::size_t bytes() const { return m_bytes; }

private:
    std::size_t m_bytes = 0;
};

std::vector<ClipRecord> sampleRecords(std::size_t count) {
    std::vector<ClipRecord> records;
    for (ClipItem& clip : sampleClips(count, 1000)) records.push_back({std::move(clip), {}});
    return records;
}

std::vector<const ClipRecord*> pointersTo(const std::vector<ClipRecord>& records) {
    std::vector<const ClipRecord*> pointers;
    for (const ClipRecord& record : records) pointers.push_back(&record);
    return pointers;
}

// The writer's encoding alone: the history's bytes made piece after piece, as a save makes them.
void BM_EncodeHistoryInPieces(benchmark::State& state) {
    const std::vector<ClipRecord> records = sampleRecords(static_cast<std::size_t>(state.range(0)));
    const std::vector<const ClipRecord*> snapshot = pointersTo(records);
    HistoryEncoderPool encoders;
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingSink sink;
        encoders.writeHistory(snapshot, sink);
        bytes = sink.bytes();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EncodeHistoryInPieces)->Apply(historySizes);

// The writer's whole part of a save, without the store: encoding the records and writing them
// atomically to the same place as BM_WriteSameBytes does.
void BM_EncodeAndWriteHistory(benchmark::State& state) {
    const std::vector<ClipRecord> records = sampleRecords(static_cast<std::size_t>(state.range(0)));
    const std::vector<const ClipRecord*> snapshot = pointersTo(records);
    TempFolder temp;
    ScopedDataHome home(temp.path());
    LinuxFiles files;
    const std::filesystem::path historyFile = historyFileIn(files);
    files.createDirectories(historyFile.parent_path());
    HistoryEncoderPool encoders;
    const Files::ByteStream stream = [&](ByteSink& sink) { encoders.writeHistory(snapshot, sink); };
    for (auto _ : state) {
        if (!files.writeAtomically(historyFile, stream, Files::Sync::none)) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(historyFile));
}
BENCHMARK(BM_EncodeAndWriteHistory)->Apply(historySizes);

// Typing a three-letter query into the panel's search field, on a history whose search keys are
// folded already.
void filterClips(benchmark::State& state, std::string_view query) {
    const auto count = static_cast<std::size_t>(state.range(0));
    FakeFiles files;
    FakeScheduler scheduler;
    FakeUserDefaults defaults;
    Settings settings(defaults);
    files.putFile(historyFileIn(files),
                  encodeHistory(sampleClips(count, 1000), JsonWriter::Layout::compact));
    ClipStore store(scheduler, files, settings);
    (void)store.filteredClips(FilterTab::all, "x");  // the first search folds every clip once

    std::size_t found = 0;
    for (auto _ : state) {
        const auto result = store.filteredClips(FilterTab::all, query);
        found = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["found"] = static_cast<double>(found);
}

// One clip in a hundred holds the word.
void BM_FilteredClips(benchmark::State& state) {
    filterClips(state, "INV");
}
BENCHMARK(BM_FilteredClips)->Apply(historySizes);

// No clip holds the query, but every clip holds its letter pairs, so every text is read to its
// end: the slowest three letters can be.
void BM_FilteredClipsReadingEveryText(benchmark::State& state) {
    filterClips(state, "SEL");
}
BENCHMARK(BM_FilteredClipsReadingEveryText)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

// Lowering the count limit from the largest the preferences allow to the smallest.
void BM_TrimFrom9999To50(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<ClipItem> clips = sampleClips(count, 100);
    const std::string overflowDir = "/home/user/.local/share/com.KEL.Kelvaro/overflow/";
    for (std::size_t i = 0; i < clips.size(); i += 10) {
        clips[i].isOverflow = true;
        clips[i].overflowPath = overflowDir + clips[i].id.toString() + ".txt";
        clips[i].overflowByteCount = 100000;
    }
    const std::string history = encodeHistory(clips, JsonWriter::Layout::compact);

    FakeScheduler scheduler;
    for (auto _ : state) {
        state.PauseTiming();
        FakeFiles files;
        FakeUserDefaults defaults;
        defaults.set("maxClips", std::int64_t{10000});
        Settings settings(defaults);
        files.putFile(historyFileIn(files), history);
        for (const ClipItem& clip : clips) {
            if (clip.overflowPath) files.putFile(*clip.overflowPath, "full text");
        }
        auto store = std::make_unique<ClipStore>(scheduler, files, settings);
        state.ResumeTiming();

        store->setMaxClips(50);

        state.PauseTiming();
        if (store->clips().size() > 50 + count / 50) state.SkipWithError("trimming left too many");
        store.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TrimFrom9999To50)->Arg(9999)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro
