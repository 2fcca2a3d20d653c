// The floating windows' states under a real window manager (openbox in a virtual X server).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "desktop/X11TestSupport.h"
#include "desktop/views/FloatingWindow.h"

namespace kelvaro {
namespace {

// Windows are mapped by the window manager of a possibly busy machine: a generous deadline.
bool waitUntil(const std::function<bool()>& condition) {
    return testing_x11::waitUntil(condition, std::chrono::seconds(30));
}

xcb_connection_t* connection() {
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection(),
        xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}

std::vector<std::uint32_t> property(QWidget& window, std::string_view name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0, static_cast<xcb_window_t>(window.winId()), atom(name),
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

bool hasStates(QWidget& window) {
    const std::vector<std::uint32_t> states = property(window, "_NET_WM_STATE");
    const auto has = [&](std::string_view name) {
        return std::find(states.begin(), states.end(), atom(name)) != states.end();
    };
    const std::vector<std::uint32_t> desktop = property(window, "_NET_WM_DESKTOP");
    return has("_NET_WM_STATE_SKIP_TASKBAR") && has("_NET_WM_STATE_SKIP_PAGER") &&
           desktop == std::vector<std::uint32_t>{0xFFFFFFFF};
}

// Whether the window manager manages the window: it sets WM_STATE to NormalState (1) then, and
// to WithdrawnState (0) or nothing once the window is hidden.
bool isManaged(QWidget& window) {
    const std::vector<std::uint32_t> state = property(window, "WM_STATE");
    return !state.empty() && state.front() == 1;
}

// A window manager that has just started may overlook a window mapped in its first moments; a
// window of its own shown until it is managed tells that it has settled.
bool windowManagerSettled() {
    QWidget probe;
    probe.resize(50, 50);
    for (int attempt = 0; attempt < 5; ++attempt) {
        probe.show();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            if (isManaged(probe)) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        probe.hide();
    }
    return false;
}

// The window manager drops a window's states when it is hidden; every showing has them again.
TEST(X11FloatingWindowTest, EveryShowingKeepsTheWindowOutOfTheTaskBarAndOnEveryWorkspace) {
    ASSERT_TRUE(windowManagerSettled());
    FloatingWindow window(FloatingWindow::Kind::panel);
    window.resize(200, 150);
    for (int showing = 1; showing <= 3; ++showing) {
        window.show();
        ASSERT_TRUE(waitUntil([&] { return isManaged(window); })) << "showing " << showing;
        EXPECT_TRUE(waitUntil([&] { return hasStates(window); })) << "showing " << showing;
        window.hide();
        ASSERT_TRUE(waitUntil([&] {
            return !isManaged(window) && property(window, "_NET_WM_STATE").empty();
        })) << "the window manager keeps the states of a hidden window";
    }
}

}  // namespace
}  // namespace kelvaro

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
