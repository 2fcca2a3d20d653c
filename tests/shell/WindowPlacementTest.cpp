// Where the panel, the preview and the preferences window go, at screen edges and on a second
// screen.
#include <gtest/gtest.h>

#include "platform/fake/FakeScreens.h"
#include "shell/WindowPlacement.h"
#include "support/GeometryPrint.h"

namespace kelvaro {
namespace {

using namespace placement;

constexpr Rect kVisible{0, 0, 1440, 876};  // below a 24-point menu bar
constexpr double kMenuBarIconY = 876;      // icons sit in the bar, 24 points high

Rect iconAt(double x, double width = 24) {
    return {x, kMenuBarIconY, width, 24};
}

TEST(WindowPlacementTest, PanelHeightFollowsTheHistoryWithinTheScreen) {
    EXPECT_EQ(panelHeight(0, kVisible), 250);
    EXPECT_EQ(panelHeight(1, kVisible), 250);
    EXPECT_EQ(panelHeight(3, kVisible), 320);
    EXPECT_EQ(panelHeight(100, Rect{0, 0, 1440, 1000}), 980);
    EXPECT_EQ(panelHeight(100, Rect{0, 0, 800, 200}), 250);  // the minimum wins
}

TEST(WindowPlacementTest, PanelHangsFromTheIconAlignedAsChosenAndStaysInside) {
    struct Case {
        const char* name;
        Rect icon;
        PanelAlignment alignment;
        double x;
    };
    const Case cases[] = {
        {"middle", iconAt(700), PanelAlignment::middle, 532},
        {"left", iconAt(700), PanelAlignment::left, 364},
        {"right", iconAt(700), PanelAlignment::right, 700},
        {"left near the left end", iconAt(10), PanelAlignment::left, 8},
        {"middle near the left end", iconAt(10), PanelAlignment::middle, 8},
        {"right near the right end", iconAt(1400), PanelAlignment::right, 1072},
        {"middle near the right end", iconAt(1410), PanelAlignment::middle, 1072},
    };
    for (const Case& c : cases) {
        const Rect frame = panelFrame(c.icon, kVisible, 300, c.alignment);
        EXPECT_EQ(frame, (Rect{c.x, 576, 360, 300})) << c.name;
    }
    // As tall as the screen allows: the bottom stays 8 points up.
    EXPECT_EQ(panelFrame(iconAt(700), kVisible, 900, PanelAlignment::middle),
              (Rect{532, 8, 360, 868}));
}

TEST(WindowPlacementTest, AnIconAtTheBottomOrNowhereKeepsThePanelOnTheScreen) {
    // A tray on the bottom edge: the panel opens upwards from the icon.
    const Rect visibleAboveTray{0, 40, 1440, 860};
    EXPECT_EQ(panelFrame({700, 8, 24, 24}, visibleAboveTray, 300, PanelAlignment::middle),
              (Rect{532, 48, 360, 300}));
    EXPECT_EQ(panelFrame({700, 60, 24, 24}, visibleAboveTray, 300, PanelAlignment::middle).y, 84);
    // Too tall for the room above the icon: shortened to stop short of it, 8 points under the
    // top edge.
    EXPECT_EQ(panelFrame({700, 60, 24, 24}, visibleAboveTray, 820, PanelAlignment::middle),
              (Rect{532, 84, 360, 808}));
    EXPECT_EQ(panelFrame({700, 60, 24, 24}, visibleAboveTray, 850, PanelAlignment::middle),
              (Rect{532, 84, 360, 808}));
    // A tray at the top, inside the visible frame (no space reserved for it): the panel hangs
    // from the icon and ends 8 points above the bottom edge, never over the icon.
    const Rect visibleWithTray{0, 0, 1440, 900};
    EXPECT_EQ(panelFrame({700, 876, 24, 24}, visibleWithTray, 880, PanelAlignment::middle),
              (Rect{532, 8, 360, 868}));
    // Where the room is less than the shortest panel, the panel keeps its minimum height.
    EXPECT_EQ(
        panelFrame({700, 200, 24, 24}, Rect{0, 0, 1440, 300}, 280, PanelAlignment::middle).height,
        280);
    // An icon on no screen counts as sitting at the origin.
    EXPECT_EQ(panelFrame(Rect{}, kVisible, 300, PanelAlignment::middle), (Rect{8, 8, 360, 300}));
}

TEST(WindowPlacementTest, TheScreenUnderTheIconGivesTheVisibleFrame) {
    FakeScreens screens;
    const ScreenInfo main{{0, 0, 1440, 900}, {0, 0, 1440, 876}};
    const ScreenInfo second{{1440, 0, 1920, 1080}, {1440, 0, 1920, 1056}};
    screens.setScreens({main, second}, 0);
    EXPECT_EQ(visibleFrameAt(screens, Point{3000, 1068}), second.visibleFrame);
    EXPECT_EQ(visibleFrameAt(screens, Point{700, 888}), main.visibleFrame);
    EXPECT_EQ(visibleFrameAt(screens, Point{-500, 0}), main.visibleFrame);  // on no screen
    EXPECT_EQ(visibleFrameAt(screens, std::nullopt), main.visibleFrame);
    screens.setScreens({}, std::nullopt);
    EXPECT_EQ(visibleFrameAt(screens, Point{0, 0}), (Rect{0, 0, 1440, 900}));

    // Under an icon at the right end of the second screen.
    const Rect frame = panelFrame({3330, 1056, 24, 24}, second.visibleFrame,
                                  panelHeight(100, second.visibleFrame), PanelAlignment::middle);
    EXPECT_EQ(frame, (Rect{2992, 20, 360, 1036}));
}

TEST(WindowPlacementTest, PreviewHeightIsTheTextsWholePointsPlusPaddingWithinTheScreen) {
    EXPECT_EQ(previewHeight(14.4, kVisible), 39);
    EXPECT_EQ(previewHeight(5, kVisible), 36);
    EXPECT_EQ(previewHeight(100, kVisible), 124);
    EXPECT_EQ(previewHeight(5000, kVisible), 860);
}

TEST(WindowPlacementTest, PreviewGoesOnTheChosenSideWhenItFits) {
    struct Case {
        const char* name;
        Rect visible;
        double panelX;
        PreviewSide side;
        double x;
    };
    const Case cases[] = {
        {"right with room", kVisible, 532, PreviewSide::right, 900},
        {"right near the right edge", kVisible, 1072, PreviewSide::right, 580},
        {"right, neither fits", {0, 0, 1000, 876}, 320, PreviewSide::right, 688},
        {"left with room on both sides", kVisible, 532, PreviewSide::left, 40},
        {"left near the left edge", kVisible, 200, PreviewSide::left, 568},
        {"left, neither fits", {0, 0, 1000, 876}, 320, PreviewSide::left, -172},
        // Exactly at the margins still fits.
        {"right at the margin", kVisible, 584, PreviewSide::right, 952},
        {"left at the margin", kVisible, 496, PreviewSide::left, 4},
    };
    for (const Case& c : cases) {
        const Rect panel{c.panelX, 396, 360, 480};
        const Rect frame =
            previewFrame(panel, c.visible, 100, c.side, PreviewPosition::middle, std::nullopt);
        EXPECT_EQ(frame.x, c.x) << c.name;
        EXPECT_EQ(frame.width, 484) << c.name;
    }
}

TEST(WindowPlacementTest, PreviewHeightPlacementFollowsTheSettingWithinTheMargins) {
    struct Case {
        const char* name;
        PreviewPosition position;
        std::optional<double> rowMidY;
        double y;
    };
    const Case cases[] = {
        {"top", PreviewPosition::top, 300, 655},
        {"middle", PreviewPosition::middle, 300, 586},
        {"follow a row", PreviewPosition::follow, 300, 526},
        {"follow without a row", PreviewPosition::follow, std::nullopt, 586},
        {"follow a row near the top", PreviewPosition::follow, 10, 772},
        {"follow a row below the screen", PreviewPosition::follow, 900, 4},
    };
    const Rect panel{532, 396, 360, 480};
    for (const Case& c : cases) {
        const Rect frame =
            previewFrame(panel, kVisible, 100, PreviewSide::right, c.position, c.rowMidY);
        EXPECT_EQ(frame, (Rect{900, c.y, 484, 100})) << c.name;
    }
}

TEST(WindowPlacementTest, PreferencesGoBesideThePanelOrCentred) {
    const Size window{520, 420};
    // Left of the panel, its top level with the panel's top but 8 points under the screen's.
    EXPECT_EQ(preferencesOriginBesidePanel({900, 396, 360, 480}, kVisible, window),
              (Point{372, 448}));
    EXPECT_EQ(preferencesOriginBesidePanel({900, 300, 360, 480}, kVisible, window),
              (Point{372, 360}));
    // No room on the left: on the right.
    EXPECT_EQ(preferencesOriginBesidePanel({8, 300, 360, 480}, kVisible, window),
              (Point{376, 360}));
    // No room on either side: against the edge of the roomier side, covering the least of the
    // panel.
    EXPECT_EQ(preferencesOriginBesidePanel({300, 300, 360, 480}, {0, 0, 1000, 876}, window),
              (Point{472, 360}));
    EXPECT_EQ(preferencesOriginBesidePanel({340, 300, 360, 480}, {0, 0, 1000, 876}, window),
              (Point{8, 360}));
    // A screen smaller than the window (scale factor 2 on a small display): the title bar and
    // the left edge stay on the screen.
    const Rect tiny{0, 0, 500, 400};
    const Point corner = preferencesOriginBesidePanel({100, 100, 360, 292}, tiny, window);
    EXPECT_EQ(corner, (Point{8, 400 - 420 - 8}));
    EXPECT_EQ(centredOrigin(tiny, window), (Point{0, -20}));
    // A short panel low on the screen keeps the window 8 points above the bottom.
    EXPECT_EQ(preferencesOriginBesidePanel({900, 8, 360, 250}, kVisible, window), (Point{372, 8}));
    EXPECT_EQ(centredOrigin(kVisible, window), (Point{460, 228}));
}

}  // namespace
}  // namespace kelvaro
