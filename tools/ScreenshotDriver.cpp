// Draws the application's windows on the X server it runs on and saves them as PNG files: the
// panel in light and dark, the preview beside it, the six preferences tabs and the Privacy tab's
// application chooser. It runs the
// application's own delegate and windows over the history and settings in the usual folders
// (scripts/screenshots seeds them through the command line), with the tray icon shown; the
// services no picture needs (clipboard, shortcut, sounds, network) are left out.
//
//   kelvaro_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <iostream>
#include <string>
#include <string_view>

#include "desktop/QtScheduler.h"
#include "desktop/app/QtScreens.h"
#include "desktop/app/QtStatusItem.h"
#include "desktop/views/FloatingWindow.h"
#include "desktop/views/QtAppearance.h"
#include "desktop/views/QtWindows.h"
#include "desktop/views/ShellBinding.h"
#include "desktop/views/SymbolIcons.h"
#include "desktop/views/WrappedText.h"
#include "desktop/x11/X11Workspace.h"
#include "platform/fake/FakePlatform.h"
#include "platform/linux/JsonUserDefaults.h"
#include "platform/linux/LinuxFiles.h"
#include "shell/AppDelegate.h"

namespace kelvaro {
namespace {

// Lets the event loop run for a while: animations finish, the window manager maps and stacks.
void settle(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// What the X server shows in a rectangle of the screen.
bool save(const QRect& area, const QString& path) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = shot.save(path);
    std::cout << (saved ? "wrote " : "could not write ") << path.toStdString() << '\n';
    return saved;
}

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
    using namespace kelvaro;
    if (argc != 2) {
        std::cerr << "usage: kelvaro_screenshots OUTPUT_FOLDER\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelvaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvaro"));
    QApplication::setWindowIcon(applicationIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    FakePlatform fake;
    LinuxFiles files;
    JsonUserDefaults defaults(files, JsonUserDefaults::defaultPath());
    QtScheduler scheduler;
    QtStatusItem statusItem(statusItemIcon);
    QtScreens screens;
    QtTextMeasurer textMeasurer;
    QtAppearance appearance;
    // The desktop's applications, so the ignore list shows their names.
    const std::unique_ptr<x11::X11Workspace> x11Workspace = x11::X11Workspace::create();
    Workspace& workspace = x11Workspace ? static_cast<Workspace&>(*x11Workspace)
                                        : static_cast<Workspace&>(fake.workspace);
    AppDelegate* delegate = nullptr;
    QtWindows windows(delegateWindowContents(delegate));
    Platform platform{scheduler,        fake.pasteboard,  workspace,     defaults,    files,
                      fake.hotkeys,     fake.keyEvents,   fake.sounds,   fake.http,   statusItem,
                      windows,          screens,          textMeasurer,  fake.alerts, appearance,
                      fake.application, fake.fileDialogs, fake.loginItem};
    ShellConfig config = ShellConfig::fromBuild();
    config.hasApplicationIcon = true;
    AppDelegate running(platform, config);
    delegate = &running;
    running.applicationDidFinishLaunching();
    if (!waitFor([&] { return windows.widget(WindowRole::panel) != nullptr; })) {
        std::cerr << "kelvaro_screenshots: the panel was never built\n";
        return 1;
    }
    waitFor([&] { return statusItem.isShownInTray(); }, 3000);
    settle(500);

    bool ok = true;
    QWidget* panel = windows.widget(WindowRole::panel);
    auto panelShot = [&](const QString& name) {
        settle(400);
        ok = save(panel->geometry(), out + "/" + name) && ok;
    };

    // The panel, with the second row selected.
    defaults.set("theme", std::string("light"));
    running.openPanel();
    waitFor([&] { return panel->isVisible(); });
    settle(300);
    QTest::keyClick(panel, Qt::Key_Down);
    panelShot(QStringLiteral("panel-light.png"));

    // The preview of a code clip beside the panel (Space is Quick Look), at the list's end.
    PanelModel& model = *running.panelModel();
    for (std::size_t row = 0; row < model.rowCount(); ++row) {
        if (model.clipAt(row).type == ClipType::code) {
            running.clipStore().setSelectedClipID(model.clipAt(row).id);
        }
    }
    settle(200);
    QTest::keyClick(panel, Qt::Key_Space);
    QWidget* preview = nullptr;
    waitFor([&] {
        preview = windows.widget(WindowRole::preview);
        return preview && preview->isVisible();
    });
    settle(400);
    if (preview)
        ok = save(panel->geometry().united(preview->geometry()).adjusted(-8, -8, 8, 8),
                  out + "/preview.png") &&
             ok;
    running.hidePreview();
    QTest::keyClick(panel, Qt::Key_Home);
    running.clipStore().setSelectedClipID(model.clipAt(1).id);

    defaults.set("theme", std::string("dark"));
    panelShot(QStringLiteral("panel-dark.png"));
    defaults.set("theme", std::string("light"));
    running.closePanel();
    settle(200);

    // The preferences, tab by tab.
    running.openPreferences();
    QWidget* preferences = nullptr;
    waitFor([&] {
        preferences = windows.widget(WindowRole::preferences);
        return preferences && preferences->isVisible();
    });
    for (const char* tab : {"general", "shortcuts", "privacy", "data", "help", "about"}) {
        running.selectSettingsTab(tab);
        settle(400);
        if (preferences) {
            ok = save(preferences->frameGeometry(), out + "/prefs-" + tab + ".png") && ok;
        }
        // The application chooser that "plus" opens, over the desktop's applications.
        if (std::string_view(tab) == "privacy" && running.preferencesModel()) {
            PrivacySettings& privacy = running.preferencesModel()->privacy();
            privacy.addApp();
            QWidget* chooser = nullptr;
            waitFor([&] {
                chooser = QApplication::activeModalWidget();
                return chooser && chooser->isVisible();
            });
            settle(600);
            if (chooser)
                ok = save(chooser->frameGeometry(), out + "/prefs-privacy-chooser.png") && ok;
            privacy.cancelChooser();
            settle(200);
        }
    }

    windows.clearContents();
    running.applicationWillTerminate();
    return ok ? 0 : 1;
}
