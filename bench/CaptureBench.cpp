// Benchmarks of clip capture: classification, emoji detection, the idle poll.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "capture/ClipClassifier.h"
#include "capture/ClipboardMonitor.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"

namespace kelvaro {
namespace {

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

std::string repeatedTo(std::string_view unit, std::size_t size) {
    std::string text;
    text.reserve(size + unit.size());
    while (text.size() < size) text += unit;
    return text;
}

// Lisp-like source without markers or tags and with a single keyword (let), so that every test
// runs over the whole text; full of words that start like keywords (defun, constant, classify,
// imported, returned, publicize, format).
const std::string& codeLikeAsciiText() {
    static const std::string text = repeatedTo(
        "(defun classify-entry (entry)\n"
        "  (let* ((kind (entry-kind entry))\n"
        "         (returned-value (lookup-constant kind)))\n"
        "    (when (> (length returned-value) 0)\n"
        "      (cond ((eq kind 'imported) (publicize returned-value))\n"
        "            ((eq kind 'privateData) (defer-processing entry))\n"
        "            ((< (weight entry) 10) (discard entry))\n"
        "            (t (format nil \"~a: ~a\" kind returned-value))))))\n"
        "\n",
        kTenMegabytes);
    return text;
}

// Prose in several scripts, with accents and precomposed and combining marks, holding no keyword.
const std::string& nonAsciiProseText() {
    static const std::string text = repeatedTo(
        "\u00DCber den Wolken muss die Freiheit wohl grenzenlos sein. "
        "\u0412\u0441\u0451 \u0441\u043C\u0435\u0448\u0430\u043B\u043E\u0441\u044C \u0432 "
        "\u0434\u043E\u043C\u0435 \u041E\u0431\u043B\u043E\u043D\u0441\u043A\u0438\u0445. "
        "\u1F18\u03BD \u1F00\u03C1\u03C7\u1FC7 \u1F26\u03BD \u1F41 \u03BB\u03CC\u03B3\u03BF\u03C2. "
        "Les sanglots longs des violons de l\u2019automne blessent mon c\u0153ur d\u2019une "
        "langueur monotone. \u00C7a importe peu : la classe pr\u00E9f\u00E9re\u0301e de Zo\u00EB a "
        "publi\u00E9 une lettre. Na\u00EFve caf\u00E9 cre\u0300me bru\u0302le\u0301e \u00E0 "
        "S\u00E3o Paulo.\n",
        kTenMegabytes);
    return text;
}

// ASCII where nearly every word begins like a keyword and none is one.
const std::string& keywordDenseText() {
    static const std::string text = repeatedTo(
        "defined const_ classes imports returned publicity privately functor lettuce formula "
        "iffy letters definitely constants classic importer returns publican privateer ",
        kTenMegabytes);
    return text;
}

const std::string& textOf(int kind) {
    switch (kind) {
        case 0:
            return codeLikeAsciiText();
        case 1:
            return nonAsciiProseText();
        default:
            return keywordDenseText();
    }
}

void setLabel(benchmark::State& state, int kind) {
    static constexpr const char* kLabels[] = {"code-like ASCII", "non-ASCII prose",
                                              "keyword-dense ASCII"};
    state.SetLabel(kLabels[kind]);
}

void BM_Classify(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string& text = textOf(kind);
    for (auto _ : state) benchmark::DoNotOptimize(classifyClipText(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    setLabel(state, kind);
}
BENCHMARK(BM_Classify)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The regular-expression form, for comparison.
void BM_ClassifyReference(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::string& text = textOf(kind);
    for (auto _ : state) benchmark::DoNotOptimize(classifyClipTextReference(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    setLabel(state, kind);
}
BENCHMARK(BM_ClassifyReference)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// English with a few accents, dashes and signs but no emoji: the whole text is walked.
void BM_ContainsEmoji(benchmark::State& state) {
    static const std::string text = repeatedTo(
        "The caf\u00E9 on the corner \u2014 open since 1998 \u00A9 \u2014 serves coffee, tea and "
        "small plates; prices are listed in \u20AC and the menu changes every week. ",
        kTenMegabytes);
    for (auto _ : state) benchmark::DoNotOptimize(containsEmoji(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ContainsEmoji)->Unit(benchmark::kMillisecond);

// The poll that runs twice a second while nothing is copied.
void BM_PollNoChange(benchmark::State& state) {
    FakeScheduler scheduler;
    FakePasteboard pasteboard{scheduler};
    FakeWorkspace workspace;
    FakeUserDefaults defaults;
    Settings settings(defaults);
    ClipboardMonitor monitor(scheduler, pasteboard, workspace, settings);
    monitor.setOnNewClips([](std::vector<ClipItem> copy) { benchmark::DoNotOptimize(copy); });
    pasteboard.copyText("already handled");
    monitor.checkClipboard();
    const int reads = pasteboard.contentReads();
    for (auto _ : state) monitor.checkClipboard();
    if (pasteboard.contentReads() != reads) state.SkipWithError("the idle poll read content");
}
BENCHMARK(BM_PollNoChange);

}  // namespace
}  // namespace kelvaro
