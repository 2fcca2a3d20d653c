#include "app/TrayApplication.h"

#include <malloc.h>

#include <QApplication>
#include <QTimer>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/InstanceService.h"
#include "desktop/CanberraSounds.h"
#include "desktop/LazyHttp.h"
#include "desktop/QtFiles.h"
#include "desktop/QtScheduler.h"
#include "desktop/X11Backend.h"
#include "desktop/app/InstanceServer.h"
#include "desktop/app/QtAlerts.h"
#include "desktop/app/QtApplication.h"
#include "desktop/app/QtFileDialogs.h"
#include "desktop/app/QtScreens.h"
#include "desktop/app/QtStatusItem.h"
#include "desktop/app/TerminationSignals.h"
#include "desktop/app/TimingLog.h"
#include "desktop/views/QtAppearance.h"
#include "desktop/views/QtWindows.h"
#include "desktop/views/ShellBinding.h"
#include "desktop/views/SymbolIcons.h"
#include "desktop/views/WrappedText.h"
#include "desktop/wayland/WaylandBackend.h"
#include "panel/ClipPreview.h"
#include "platform/linux/AutostartLoginItem.h"
#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/LinuxFiles.h"
#include "platform/linux/PrivateFolder.h"
#include "shell/AppDelegate.h"
#include "store/ClipStore.h"
#include "store/HistoryCodec.h"
#include "store/HistoryPreload.h"

namespace kelvaro {

namespace {

constexpr int kMostKeptBlockBytes = 1 << 20;
constexpr int kStartSettledMs = 3000;

// What other `kelvaro` processes reach through the instance socket.
class DelegateHost final : public InstanceHost {
public:
    explicit DelegateHost(AppDelegate& delegate) : m_delegate(delegate) {}
    void openPanel() override { m_delegate.openPanel(); }
    void togglePanel() override { m_delegate.togglePanel(); }
    bool isPrivateModeEnabled() const override {
        return m_delegate.clipboardMonitor().isPrivateModeEnabled();
    }
    void setPrivateModeEnabled(bool enabled) override {
        m_delegate.clipboardMonitor().setPrivateModeEnabled(enabled);
    }
    ClipStore& store() override { return m_delegate.clipStore(); }

private:
    AppDelegate& m_delegate;
};

// The program itself, as the login item starts it.
std::filesystem::path executablePath(const char* argv0) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return path;
    return std::filesystem::absolute(argv0, error);
}

}  // namespace

int runTrayApplication(int argc, char** argv, InstanceLock lock, int listeningFd) {
    // A block of a megabyte or more (a history's worth of bytes being written, say) is given back
    // to the system as soon as it is freed. Left to itself the allocator raises this bound to the
    // largest block freed so far, after which such blocks stay in its heaps for the rest of the
    // run: a long-running application would keep a second history's worth of memory for good.
    ::mallopt(M_MMAP_THRESHOLD, kMostKeptBlockBytes);
    // Few heaps: the threads that encode and write the history take over the heaps of the
    // threads that decoded it at start, so that the memory a save frees is what the next save
    // takes, rather than each thread's heap of its own holding on to what it once needed. The
    // decoding threads need one each: sharing one heap with each other and with the toolkit's
    // start, they would mostly wait for its lock.
    ::mallopt(M_ARENA_MAX, static_cast<int>(1 + kMostHistoryDecodeThreads));
    // Held for as long as the application runs, released by the system however it ends.
    const InstanceLock instanceLock = std::move(lock);
    // The history is read while the toolkit, the display and the tray icon start.
    const LinuxFiles historyReader;
    HistoryPreload history(historyReader,
                           ClipStore::historyFileIn(historyReader.applicationSupportDirectory()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvaro"));
    QApplication::setWindowIcon(applicationIcon());
    // Closing the preferences or an alert never ends a tray application.
    QApplication::setQuitOnLastWindowClosed(false);
    const auto timing = TimingLog::fromEnvironment();

    std::string error;
    const auto x11 = X11Backend::connect(nullptr, error);
    if (!x11) {
        std::cerr << "kelvaro: " << error << '\n';
        return kExitFailure;
    }
    QtFiles files;
    JsonUserDefaults userDefaults(files, JsonUserDefaults::defaultPath());
    // On a Wayland session the ports the compositor serves natively replace their X11 ones.
    const auto waylandSession = wayland::WaylandBackend::connect(*x11, userDefaults);
    Pasteboard& pasteboard = waylandSession ? waylandSession->pasteboard() : x11->pasteboard();
    Workspace& workspace = waylandSession ? waylandSession->workspace() : x11->workspace();
    Hotkeys& hotkeys = waylandSession ? waylandSession->hotkeys() : x11->hotkeys();
    KeyEvents& keyEvents = waylandSession ? waylandSession->keyEvents() : x11->keyEvents();
    QtScheduler scheduler;
    CanberraSounds sounds;
    LazyHttp http(scheduler, LazyHttp::modulePathsFor(executablePath(argv[0])));
    QtStatusItem statusItem(statusItemIcon);
    QtScreens screens;
    QtTextMeasurer textMeasurer;
    QtAppearance appearance;
    QtApplication application;
    QtFileDialogs fileDialogs;
    AutostartLoginItem loginItem(files, executablePath(argv[0]));

    AppDelegate* shown = nullptr;  // the delegate, once it exists, for the windows' content
    QtWindows windows(delegateWindowContents(shown));

    QtAlerts alerts(applicationIcon(), [&windows](Window& window) -> QWidget* {
        for (WindowRole role : {WindowRole::panel, WindowRole::preview, WindowRole::preferences})
            if (windows.window(role) == &window) return windows.widget(role);
        return nullptr;
    });
    Platform platform{scheduler,    pasteboard, workspace,  userDefaults, files,       hotkeys,
                      keyEvents,    sounds,     http,       statusItem,   windows,     screens,
                      textMeasurer, alerts,     appearance, application,  fileDialogs, loginItem};
    ShellConfig config = ShellConfig::fromBuildAndEnvironment();
    config.hasApplicationIcon = true;
    AppDelegate delegate(
        platform, std::move(config), [](std::string_view line) { std::cout << line << std::endl; },
        &history);
    shown = &delegate;

    // Nothing of this process writes yet, and other `kelvaro` processes wait for the lock: the
    // leftovers of an interrupted write are no one's, and wider permissions are tightened.
    tidyPrivateFolder(delegate.clipStore().fileURL().parent_path());
    tidyPrivateFolder(userDefaults.path().parent_path());

    DelegateHost host(delegate);
    InstanceService service(host, files, userDefaults, scheduler);
    InstanceServer server(listeningFd, service);
    TerminationSignals signals([&] { delegate.terminate(); });

    Subscription clipsMarked;
    if (timing) {
        clipsMarked = delegate.clipStore().changed.connect([&](StoreProperty property) {
            if (property == StoreProperty::clips) timing->mark("clip-added");
        });
    }
    delegate.applicationDidFinishLaunching();
    if (waylandSession) waylandSession->tellLimits();
    if (timing) QTimer::singleShot(0, [&] { timing->mark("tray-shown"); });
    // What the start used for a while (decoding the history on several threads, the panel's
    // first layout) is given back to the system once the start has settled, rather than kept
    // in the heaps for the whole run.
    QTimer::singleShot(kStartSettledMs, [] { ::malloc_trim(0); });

    const int status = QApplication::exec();
    delegate.applicationWillTerminate();
    // The windows outlive the delegate, whose models their views use.
    windows.clearContents();
    return status;
}

}  // namespace kelvaro
