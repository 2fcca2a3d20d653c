#include "desktop/x11/X11Workspace.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>

#include <algorithm>
#include <fstream>

#include "X11TestSupport.h"
#include "platform/TemporaryFolder.h"

namespace kelvaro::x11 {
namespace {

using testing_x11::runProgram;
using testing_x11::waitUntil;

// An xterm with a window class of the test's choosing, as another application.
class TestWindow {
public:
    TestWindow(const QString& instance, const QString& windowClass) {
        m_process.start("xterm", {"-name", instance, "-class", windowClass, "-e", "sleep", "120"});
        m_process.waitForStarted(5000);
    }
    ~TestWindow() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // The window's id once it is mapped.
    std::optional<xcb_window_t> window(const QString& windowClass) {
        std::optional<std::string> found;
        waitUntil([&] {
            found = runProgram("xdotool", {"search", "--onlyvisible", "--class", windowClass});
            return found && !found->empty();
        });
        if (!found || found->empty()) return std::nullopt;
        return static_cast<xcb_window_t>(std::stoul(*found));
    }

private:
    QProcess m_process;
};

class X11WorkspaceTest : public testing::Test {
protected:
    void SetUp() override {
        std::ofstream(applications / "org.example.Viewer.desktop")
            << "[Desktop Entry]\nType=Application\nName=Example Viewer\nIcon=viewer\n"
               "StartupWMClass=ViewerWindow\n";
        workspace = X11Workspace::create(
            nullptr, std::make_unique<DesktopEntries>(
                         std::vector<std::filesystem::path>{applications.path()}, "C"));
        ASSERT_NE(workspace, nullptr);
    }
    bool frontmostIs(const std::string& id) {
        return waitUntil([&] {
            auto app = workspace->frontmostApplication();
            return app && app->bundleIdentifier == id;
        });
    }

    TemporaryFolder applications;
    std::unique_ptr<X11Workspace> workspace;
};

TEST_F(X11WorkspaceTest, TheFrontmostApplicationIsNamedByItsDesktopEntryElseItsClass) {
    TestWindow plain("plain", "PlainTerm");
    TestWindow viewer("viewer", "ViewerWindow");
    const auto plainWindow = plain.window("PlainTerm");
    const auto viewerWindow = viewer.window("ViewerWindow");
    ASSERT_TRUE(plainWindow && viewerWindow);

    ASSERT_TRUE(
        runProgram("xdotool", {"windowactivate", "--sync", QString::number(*viewerWindow)}));
    ASSERT_TRUE(frontmostIs("org.example.Viewer"));
    EXPECT_EQ(workspace->frontmostApplication()->localizedName, "Example Viewer");
    EXPECT_EQ(workspace->frontmostApplication()->handle, *viewerWindow);

    ASSERT_TRUE(runProgram("xdotool", {"windowactivate", "--sync", QString::number(*plainWindow)}));
    ASSERT_TRUE(frontmostIs("PlainTerm"));
    EXPECT_EQ(workspace->frontmostApplication()->localizedName, "PlainTerm");
}

TEST_F(X11WorkspaceTest, AHugeWindowClassIsCut) {
    const std::string huge = "Huge" + std::string(4000, 'x');
    TestWindow window("huge", QString::fromStdString(huge));
    const auto id = window.window("Hugexxxx");
    ASSERT_TRUE(id);
    ASSERT_TRUE(runProgram("xdotool", {"windowactivate", "--sync", QString::number(*id)}));
    ASSERT_TRUE(frontmostIs(huge.substr(0, 256)));
    EXPECT_EQ(workspace->frontmostApplication()->localizedName, huge.substr(0, 256));
}

TEST_F(X11WorkspaceTest, AWindowClassOfMegabytesIsReadOnlyAsFarAsItIsKept) {
    const std::unique_ptr<XConnection> x = XConnection::open(nullptr);
    ASSERT_NE(x, nullptr);
    const std::string big(20 * 1024 * 1024, 'x');
    struct Case {
        std::string value;  // WM_CLASS: instance NUL class NUL
        std::string instance, windowClass;
    };
    const std::vector<Case> cases{
        {std::string("term\0", 5) + big + std::string(1, '\0'), "term", big.substr(0, 256)},
        {big + std::string("\0Term\0", 6), big.substr(0, 256), ""},
        {std::string("term\0Term\0", 10), "term", "Term"},
    };
    for (const Case& c : cases) {
        const xcb_window_t window = x->createHiddenWindow(0);
        // In pieces: one request may carry only a few megabytes.
        constexpr std::size_t kPiece = 1 << 20;
        for (std::size_t at = 0; at < c.value.size(); at += kPiece) {
            const std::size_t size = std::min(kPiece, c.value.size() - at);
            xcb_change_property(x->get(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_CLASS,
                                XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(size),
                                c.value.data() + at);
        }
        x->flush();
        ASSERT_TRUE(x->property(window, XCB_ATOM_WM_CLASS).has_value());  // all of it is there
        EXPECT_EQ(workspace->windowClass(window), std::make_pair(c.instance, c.windowClass));
        xcb_destroy_window(x->get(), window);
    }
}

TEST_F(X11WorkspaceTest, ActivatingBringsTheRememberedWindowBack) {
    TestWindow plain("plain", "PlainTerm");
    TestWindow viewer("viewer", "ViewerWindow");
    ASSERT_TRUE(plain.window("PlainTerm") && viewer.window("ViewerWindow"));
    ASSERT_TRUE(
        runProgram("xdotool", {"search", "--class", "PlainTerm", "windowactivate", "--sync"}));
    ASSERT_TRUE(frontmostIs("PlainTerm"));
    const RunningApp remembered = *workspace->frontmostApplication();

    ASSERT_TRUE(
        runProgram("xdotool", {"search", "--class", "ViewerWindow", "windowactivate", "--sync"}));
    ASSERT_TRUE(frontmostIs("org.example.Viewer"));
    EXPECT_TRUE(workspace->activate(remembered));
    EXPECT_TRUE(frontmostIs("PlainTerm"));
    EXPECT_EQ(workspace->lastActivatedWindow(), remembered.handle);

    EXPECT_FALSE(workspace->activate(RunningApp{"gone", "Gone", 0x7ffffff0}));
}

TEST_F(X11WorkspaceTest, ResolvesAnIdToItsNameAndIconAndListsWhatMenusShow) {
    std::ofstream(applications / "org.example.Helper.desktop")
        << "[Desktop Entry]\nType=Application\nName=Helper\nNoDisplay=true\n";
    const auto info = workspace->applicationInfo("org.example.Viewer");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->displayName, "Example Viewer");
    EXPECT_EQ(info->iconName, "viewer");
    EXPECT_FALSE(workspace->applicationInfo("org.example.Missing").has_value());
    EXPECT_EQ(workspace->applicationInfo("org.example.Helper")->displayName, "Helper");

    const std::vector<InstalledApplication> listed = workspace->installedApplications();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].bundleID, "org.example.Viewer");
    EXPECT_EQ(listed[0].info.displayName, "Example Viewer");
    EXPECT_EQ(listed[0].info.iconName, "viewer");
}

TEST_F(X11WorkspaceTest, OnlyWebAddressesAreOpened) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/",
                            "not a url", "http://"}) {
        EXPECT_FALSE(workspace->openURL(url)) << url;
    }
}

// The file manager's D-Bus interface, recording what it was asked to show.
class FakeFileManager final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != "ShowItems") return false;
        shown = message.arguments().value(0).toStringList();
        connection.send(message.createReply());
        return true;
    }
    QStringList shown;
};

TEST_F(X11WorkspaceTest, RevealingAFileAsksTheFileManagerToShowIt) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected()) << "the suite runs on a session bus of its own";
    FakeFileManager fileManager;
    ASSERT_TRUE(bus.registerVirtualObject("/org/freedesktop/FileManager1", &fileManager));
    ASSERT_TRUE(bus.registerService("org.freedesktop.FileManager1"));

    workspace->revealFile("/home/user/My Notes/list #1.txt");
    EXPECT_TRUE(waitUntil([&] { return !fileManager.shown.isEmpty(); }));
    EXPECT_EQ(fileManager.shown, QStringList{"file:///home/user/My%20Notes/list%20%231.txt"});
    bus.unregisterService("org.freedesktop.FileManager1");
    bus.unregisterObject("/org/freedesktop/FileManager1");
}

}  // namespace
}  // namespace kelvaro::x11
