// Benchmarks of the panel's model over a long history: showing the list and walking it with keys.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "capture/ClipboardMonitor.h"
#include "panel/PanelHost.h"
#include "panel/PanelModel.h"
#include "platform/fake/FakeFiles.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"
#include "store/HistoryCodec.h"

namespace kelvaro {
namespace {

class QuietHost final : public PanelHost {
public:
    void closePanel() override {}
    void showPreview(const ClipItem&, std::optional<double>) override {}
    void hidePreview() override {}
    bool isPreviewVisible() const override { return false; }
    void openPreferences() override {}
    std::optional<RunningApp> takePreviousApp() override { return std::nullopt; }
    void pasteText(const std::string&) override {}
    void playSelectSoundIfEnabled() override {}
    bool offersUpdateCheck() const override { return true; }
    void checkForUpdates() override {}
    void openMoreApps() override {}
    void terminate() override {}
};

// A panel over `count` clips of a few hundred bytes, every tenth mentioning an invoice.
struct PanelOverHistory {
    explicit PanelOverHistory(std::size_t count) {
        defaults.set("maxClips", static_cast<std::int64_t>(count));
        std::vector<ClipItem> clips(count);
        const TimePoint newest = scheduler.now();
        for (std::size_t i = 0; i < count; ++i) {
            clips[i].text = "note " + std::to_string(i) + (i % 10 == 0 ? " invoice " : " memo ");
            while (clips[i].text.size() < 300) clips[i].text += "lorem ipsum dolor ";
            clips[i].createdAt = newest - std::chrono::seconds(static_cast<long>(i));
        }
        files.putFile("/home/user/.local/share/com.KEL.Kelvaro/clips.json",
                      encodeHistory(clips, JsonWriter::Layout::compact));
        store = std::make_unique<ClipStore>(scheduler, files, settings);
        monitor = std::make_unique<ClipboardMonitor>(scheduler, pasteboard, workspace, settings);
        model = std::make_unique<PanelModel>(scheduler, *store, *monitor, pasteboard, workspace,
                                             settings, host);
        model->viewAppeared();
    }

    FakeScheduler scheduler;
    FakeFiles files;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    FakePasteboard pasteboard{scheduler};
    FakeWorkspace workspace;
    QuietHost host;
    std::unique_ptr<ClipStore> store;
    std::unique_ptr<ClipboardMonitor> monitor;
    std::unique_ptr<PanelModel> model;
};

// The list after its content changed: the rows are counted and the visible ones built.
void BM_PanelShowsList(benchmark::State& state) {
    PanelOverHistory panel(static_cast<std::size_t>(state.range(0)));
    bool toggle = false;
    for (auto _ : state) {
        panel.store->setPanelSearch((toggle = !toggle) ? " " : "");
        std::size_t rows = panel.model->rowCount();
        for (std::size_t i = 0; i < 12 && i < rows; ++i) {
            benchmark::DoNotOptimize(panel.model->rowAt(i));
        }
    }
}
BENCHMARK(BM_PanelShowsList)->Arg(10000);

// One Down key: the selection moves and the clip goes on the clipboard.
void BM_PanelDownKey(benchmark::State& state) {
    PanelOverHistory panel(static_cast<std::size_t>(state.range(0)));
    if (state.range(1)) panel.store->setPanelSearch("INVOICE");
    const KeyEvent down{keycode::downArrow, 0, ""};
    const KeyEvent up{keycode::upArrow, 0, ""};
    bool forward = true;
    for (auto _ : state) {
        panel.model->handleKey((forward = !forward) ? down : up);
    }
}
BENCHMARK(BM_PanelDownKey)->Args({10000, 0})->Args({10000, 1});

}  // namespace
}  // namespace kelvaro
