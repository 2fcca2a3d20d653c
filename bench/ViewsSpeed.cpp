// Times the panel as the user meets it, on a real X server (scripts/speed-views.sh starts one):
// the shortcut that opens the panel over a 10,000-clip history until its first paint is on
// screen, and a key typed into the search field until the list has repainted. The application
// runs with its real windows and scheduler; the other ports are the fakes, which cost nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>

#include "desktop/QtScheduler.h"
#include "desktop/views/ClipListView.h"
#include "desktop/views/FloatingWindow.h"
#include "desktop/views/PanelSearchBar.h"
#include "desktop/views/PanelView.h"
#include "desktop/views/QtWindows.h"
#include "desktop/views/ShellBinding.h"
#include "desktop/views/WrappedText.h"
#include "platform/fake/FakePlatform.h"
#include "shell/AppDelegate.h"
#include "store/HistoryCodec.h"

namespace kelvaro {
namespace {

constexpr int kHistoryClips = 10'000;
constexpr const char* kHistoryFolder = "/home/user/.local/share/com.KEL.Kelvaro";

// A history of varied clips: prose, addresses, code and files, each about 150 bytes.
std::string historyFile() {
    const char* words[] = {"lorem",       "ipsum",      "dolor",      "sit",   "amet",
                           "consectetur", "adipiscing", "elit",       "sed",   "do",
                           "eiusmod",     "tempor",     "incididunt", "labore"};
    std::vector<ClipItem> clips;
    clips.reserve(kHistoryClips);
    const TimePoint start = TimePoint{} + std::chrono::hours(24 * 365 * 56);
    for (int i = 0; i < kHistoryClips; ++i) {
        ClipItem clip;
        std::string text;
        for (int w = 0; w < 22; ++w) {
            text += words[(i * 7 + w * 3) % 14];
            text += ' ';
        }
        switch (i % 5) {
            case 0:
                clip.type = ClipType::url;
                text = "https://example.com/" + std::to_string(i) + "/" + text.substr(0, 60);
                break;
            case 1:
                clip.type = ClipType::code;
                text = "int value" + std::to_string(i) + " = compute(" + text.substr(0, 80) + ");";
                break;
            case 2:
                clip.type = ClipType::file;
                text = "/home/user/Documents/report-" + std::to_string(i) + ".pdf";
                break;
            default:
                text += std::to_string(i);
        }
        clip.text = std::move(text);
        clip.sourceApp = "Editor";
        clip.createdAt = start - std::chrono::seconds(i * 60);
        clip.isPinned = i % 97 == 0;
        clips.push_back(std::move(clip));
    }
    return encodeHistory(clips, JsonWriter::Layout::compact);
}

// Counts paints of a widget, so that a measurement can end once the screen shows the change.
class PaintWatch final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// The running application on a real X server: real windows, real scheduler, fake services.
struct RunningApplication {
    RunningApplication() {
        fake.files.setApplicationSupportDirectory("/home/user/.local/share");
        fake.files.putFile(std::string(kHistoryFolder) + "/clips.json", historyFile());
        fake.userDefaults.set("maxClips", std::int64_t{kHistoryClips});
        Platform platform = fake.platform();
        Platform real{scheduler,        fake.pasteboard, fake.workspace,  fake.userDefaults,
                      fake.files,       fake.hotkeys,    fake.keyEvents,  fake.sounds,
                      fake.http,        fake.statusItem, windows,         fake.screens,
                      textMeasurer,     fake.alerts,     fake.appearance, fake.application,
                      fake.fileDialogs, fake.loginItem};
        (void)platform;
        delegate = std::make_unique<AppDelegate>(real, ShellConfig::fromBuild());
        running = delegate.get();
        // The pointer rests away from the panel: no row is hovered while keys are typed.
        QCursor::setPos(0, 0);
        delegate->applicationDidFinishLaunching();
        // The panel is built one main-queue turn after launching.
        while (!windows.widget(WindowRole::panel)) QCoreApplication::processEvents();
    }

    ~RunningApplication() { windows.clearContents(); }

    FloatingWindow& panelWindow() {
        return *static_cast<FloatingWindow*>(windows.widget(WindowRole::panel));
    }
    PanelView& panelView() { return *static_cast<PanelView*>(panelWindow().content()); }

    // Runs the event loop until the watched widget has painted once more.
    void waitForPaint(PaintWatch& watch) {
        const int before = watch.paints;
        QElapsedTimer limit;
        limit.start();
        while (watch.paints == before && limit.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }

    FakePlatform fake;
    QtScheduler scheduler;
    QtTextMeasurer textMeasurer;
    AppDelegate* running = nullptr;  // set once the delegate exists
    QtWindows windows{delegateWindowContents(running)};
    std::unique_ptr<AppDelegate> delegate;
};

// Made after the application object and gone before it (main).
RunningApplication* g_application = nullptr;
RunningApplication& application() {
    return *g_application;
}

// Reports the slowest measurement and the median besides Google Benchmark's mean.
class Figures {
public:
    void add(double seconds) { m_times.push_back(seconds * 1000); }
    void report(benchmark::State& state) {
        if (m_times.empty()) return;
        std::sort(m_times.begin(), m_times.end());
        state.counters["median_ms"] = m_times[m_times.size() / 2];
        state.counters["max_ms"] = m_times.back();
    }

private:
    std::vector<double> m_times;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The shortcut's press, as the hotkey port delivers it, until the panel's list has painted.
void BM_ShortcutToFirstPaint(benchmark::State& state) {
    RunningApplication& app = application();
    Figures figures;
    for (auto _ : state) {
        if (app.panelWindow().isVisible()) {
            app.delegate->closePanel();
            QCoreApplication::processEvents();
        }
        PaintWatch watch;
        app.panelView().list().viewport()->installEventFilter(&watch);
        const auto start = std::chrono::steady_clock::now();
        app.fake.hotkeys.press(49, 4096);  // ⌃Space
        app.waitForPaint(watch);
        const double elapsed = secondsSince(start);
        state.SetIterationTime(elapsed);
        figures.add(elapsed);
        app.panelView().list().viewport()->removeEventFilter(&watch);
    }
    figures.report(state);
}
BENCHMARK(BM_ShortcutToFirstPaint)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// One key typed into the search field of the open panel, until the list has repainted: the
// search over the whole history runs at every keystroke.
void BM_SearchKeyToRepaint(benchmark::State& state) {
    RunningApplication& app = application();
    if (!app.panelWindow().isVisible()) app.fake.hotkeys.press(49, 4096);
    QCoreApplication::processEvents();
    QLineEdit& field = app.panelView().searchBar().field();
    PaintWatch watch;
    app.panelView().list().viewport()->installEventFilter(&watch);
    // "lorem ip" typed, then erased again with Backspace, over and over.
    const char keys[] = {'l', 'o', 'r', 'e', 'm', ' ', 'i', 'p'};
    const std::size_t cycle = 2 * sizeof keys;
    std::size_t step = 0;
    Figures figures;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (step % cycle < sizeof keys) {
            QTest::keyClick(&field, keys[step % cycle]);
        } else {
            QTest::keyClick(&field, Qt::Key_Backspace);
        }
        ++step;
        app.waitForPaint(watch);
        const double elapsed = secondsSince(start);
        state.SetIterationTime(elapsed);
        figures.add(elapsed);
    }
    figures.report(state);
    app.panelView().list().viewport()->removeEventFilter(&watch);
}
BENCHMARK(BM_SearchKeyToRepaint)->UseManualTime()->Iterations(160)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        kelvaro::RunningApplication application;
        kelvaro::g_application = &application;
        benchmark::RunSpecifiedBenchmarks();
        kelvaro::g_application = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
