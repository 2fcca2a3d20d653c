// The real clipboard and workspace under the clipboard monitor, on the Qt event loop's scheduler:
// a copy in another application is recorded with the application in front as its source.
#include <gtest/gtest.h>

#include <QProcess>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "X11TestSupport.h"
#include "capture/ClipboardMonitor.h"
#include "desktop/QtScheduler.h"
#include "desktop/x11/X11Pasteboard.h"
#include "desktop/x11/X11Workspace.h"
#include "platform/TemporaryFolder.h"
#include "platform/fake/FakeUserDefaults.h"

namespace kelvaro::x11 {
namespace {

using testing_x11::runProgram;
using testing_x11::waitUntil;
using testing_x11::xclipCopy;

class X11CaptureTest : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(applications / "org.keepassxc.KeePassXC.desktop")
            << "[Desktop Entry]\nType=Application\nName=KeePassXC\nStartupWMClass=keepassxc\n";
        pasteboard = X11Pasteboard::create();
        workspace = X11Workspace::create(
            nullptr, std::make_unique<DesktopEntries>(
                         std::vector<std::filesystem::path>{applications.path()}, "C"));
        ASSERT_TRUE(pasteboard && workspace);
        monitor = std::make_unique<ClipboardMonitor>(scheduler, *pasteboard, *workspace, settings);
        monitor->setOnNewClips([this](std::vector<ClipItem> copy) {
            for (ClipItem& clip : copy) clips.push_back(std::move(clip));
        });
        monitor->startMonitoring();
    }
    void TearDown() override {
        for (auto& window : windows) {
            window->kill();
            window->waitForFinished(5000);
        }
    }
    // Brings a window of the given WM_CLASS to the front, as the user's application.
    void inFront(const QString& instance, const QString& windowClass) {
        auto& window = windows.emplace_back(std::make_unique<QProcess>());
        window->start("xterm", {"-name", instance, "-class", windowClass, "-e", "sleep", "120"});
        ASSERT_TRUE(waitUntil([&] {
            return runProgram("xdotool", {"search", "--onlyvisible", "--class", windowClass,
                                          "windowactivate", "--sync"})
                .has_value();
        }));
        ASSERT_TRUE(waitUntil([&] {
            auto app = workspace->frontmostApplication();
            return app && app->localizedName &&
                   (*app->localizedName == windowClass.toStdString() ||
                    *app->localizedName == "KeePassXC");
        }));
    }

    TemporaryFolder applications;
    QtScheduler scheduler;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    std::unique_ptr<X11Pasteboard> pasteboard;
    std::unique_ptr<X11Workspace> workspace;
    std::unique_ptr<ClipboardMonitor> monitor;
    std::vector<ClipItem> clips;
    std::vector<std::unique_ptr<QProcess>> windows;
};

TEST_F(X11CaptureTest, ACopyIsRecordedWithTheApplicationInFrontAsItsSource) {
    inFront("editor", "TextEditor");
    const auto copied = std::chrono::steady_clock::now();
    ASSERT_TRUE(xclipCopy("copied in the editor"));
    ASSERT_TRUE(waitUntil([&] { return !clips.empty(); }));
    // For the reader of the log; the speed is measured by the speed script.
    std::printf("recorded %.1f ms after xclip was started\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - copied)
                    .count());
    EXPECT_EQ(clips.front().text, "copied in the editor");
    EXPECT_EQ(clips.front().sourceApp, "TextEditor");
}

TEST_F(X11CaptureTest, APasswordManagersCopyIsNotRecordedButTheNextOneIs) {
    inFront("keepassxc", "KeePassXC");
    ASSERT_TRUE(xclipCopy("hunter2"));
    // The change is handled (the count taken) without a clip.
    ASSERT_TRUE(waitUntil([&] {
        return monitor->lastChangeCount() == pasteboard->changeCount() &&
               pasteboard->changeCount() > 0;
    }));
    inFront("editor", "TextEditor");
    ASSERT_TRUE(xclipCopy("harmless"));
    ASSERT_TRUE(waitUntil([&] { return !clips.empty(); }));
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips.front().text, "harmless");
}

TEST_F(X11CaptureTest, TheApplicationsOwnWriteIsNotRecorded) {
    pasteboard->setPlainText("pasted from the panel");
    monitor->markOwnWrite("pasted from the panel");
    ASSERT_TRUE(waitUntil([] { return testing_x11::xclipPaste().has_value(); }));
    ASSERT_TRUE(xclipCopy("then copied elsewhere"));
    ASSERT_TRUE(waitUntil([&] { return !clips.empty(); }));
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips.front().text, "then copied elsewhere");
}

}  // namespace
}  // namespace kelvaro::x11
