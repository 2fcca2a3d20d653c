#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "desktop/app/QtScreens.h"
#include "support/GeometryPrint.h"

namespace kelvaro {
namespace {

// Qt counts from the top left going down; the core from the primary screen's bottom left going
// up. The conversion flips about the primary screen's bottom edge, both ways.
TEST(QtScreensTest, RectanglesAreFlippedAboutThePrimaryScreensBottomEdge) {
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const double bottom = primary.y() + primary.height();
    struct Case {
        QRect qt;
        Rect core;
    };
    for (const Case& c : {
             Case{QRect(0, 0, 10, 10), Rect{0, bottom - 10, 10, 10}},
             Case{QRect(100, 50, 300, 200), Rect{100, bottom - 250, 300, 200}},
             Case{QRect(5, static_cast<int>(bottom) - 22, 22, 22), Rect{5, 0, 22, 22}},
             Case{QRect(-40, -30, 20, 10), Rect{-40, bottom + 20, 20, 10}},
         }) {
        EXPECT_EQ(QtScreens::toCore(c.qt), c.core);
        EXPECT_EQ(QtScreens::toQt(c.core), c.qt);
    }
}

TEST(QtScreensTest, TheScreensAreReportedInCoreCoordinates) {
    const QtScreens screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_FALSE(screens.screens().empty());
    EXPECT_EQ(screens.screens().front().frame, QtScreens::toCore(primary->geometry()));
    ASSERT_TRUE(screens.mainScreen());
    EXPECT_EQ(screens.mainScreen()->visibleFrame, QtScreens::toCore(primary->availableGeometry()));
    EXPECT_EQ(screens.mainScreen()->frame.y, 0);  // the primary screen's bottom is the origin
}

}  // namespace
}  // namespace kelvaro
