#include <gtest/gtest.h>

#include "panel/ChevronScroller.h"
#include "panel/ClipScrollTracker.h"
#include "platform/fake/FakeScheduler.h"
#include "platform/fake/FakeUserDefaults.h"
#include "settings/Settings.h"

namespace kelvaro {
namespace {

// A list 400 points high; every move is reported to the tracker as the list would.
class FakeSurface final : public ScrollSurface {
public:
    explicit FakeSurface(ClipScrollTracker& tracker) : m_tracker(tracker) {}
    double originY() const override { return origin; }
    double visibleHeight() const override { return 400; }
    double contentHeight() const override { return content; }
    void scrollTo(double y, bool isAnimated) override {
        origin = y;
        animated.push_back(isAnimated);
        m_tracker.surfaceChanged();
    }

    double origin = 0;
    double content = 1000;
    std::vector<bool> animated;

private:
    ClipScrollTracker& m_tracker;
};

class ChevronScrollerTest : public ::testing::Test {
protected:
    void attach(double content, double origin = 0) {
        surface.content = content;
        surface.origin = origin;
        tracker.attach(surface);
        scheduler.runPending();
    }
    bool upShown() const { return chevrons.state(ChevronEdge::top).visible; }
    bool downShown() const { return chevrons.state(ChevronEdge::bottom).visible; }

    FakeScheduler scheduler;
    FakeUserDefaults defaults;
    Settings settings{defaults};
    ClipScrollTracker tracker{scheduler};
    ChevronScroller chevrons{scheduler, settings, tracker};
    FakeSurface surface{tracker};
};

TEST_F(ChevronScrollerTest, ChevronsShowWhereThereIsMoreContent) {
    attach(300);
    EXPECT_FALSE(upShown());
    EXPECT_FALSE(downShown());

    attach(1000);  // a new attachment of the same surface changes nothing
    EXPECT_EQ(tracker.contentHeight(), 300);
    tracker.detach();
    attach(1000);
    EXPECT_EQ(tracker.contentHeight(), 1000);
    EXPECT_FALSE(upShown());
    EXPECT_TRUE(downShown());

    surface.scrollTo(3, false);
    scheduler.runPending();
    EXPECT_FALSE(upShown());
    surface.scrollTo(4, false);
    EXPECT_FALSE(upShown());  // measured values land one turn later
    scheduler.runPending();
    EXPECT_TRUE(upShown());
    EXPECT_TRUE(downShown());
    surface.scrollTo(596, false);
    scheduler.runPending();
    EXPECT_TRUE(downShown());
    surface.scrollTo(597, false);
    scheduler.runPending();
    EXPECT_FALSE(downShown());
}

TEST_F(ChevronScrollerTest, ClicksScrollFourRowsWithAnimationStoppingAtTheEnds) {
    attach(1000, 60);
    chevrons.clicked(ChevronEdge::top);
    EXPECT_EQ(surface.origin, 0);
    chevrons.clicked(ChevronEdge::bottom);
    EXPECT_EQ(surface.origin, 200);
    chevrons.clicked(ChevronEdge::bottom);
    chevrons.clicked(ChevronEdge::bottom);
    EXPECT_EQ(surface.origin, 600);
    EXPECT_EQ(surface.animated, (std::vector<bool>{true, true, true, true}));
    tracker.detach();
    chevrons.clicked(ChevronEdge::top);
    EXPECT_EQ(surface.origin, 600);
}

TEST_F(ChevronScrollerTest, HoverScrollsSteadilyUntilTheEndThenStops) {
    attach(1000);
    chevrons.hoverChanged(ChevronEdge::bottom, true);
    EXPECT_EQ(surface.origin, 4);
    EXPECT_TRUE(chevrons.state(ChevronEdge::bottom).hovered);
    EXPECT_EQ(chevrons.state(ChevronEdge::bottom).fill, Color::named(ColorRole::primary, 0.18));
    scheduler.advance(1.0);
    EXPECT_NEAR(surface.origin, 244, 4.1);  // about 240 points a second
    scheduler.advance(10);
    EXPECT_EQ(surface.origin, 600);
    EXPECT_FALSE(downShown());
    EXPECT_FALSE(chevrons.state(ChevronEdge::bottom).hovered);
    EXPECT_EQ(scheduler.pendingCount(), 0u);  // the timer is gone
    EXPECT_EQ(std::count(surface.animated.begin(), surface.animated.end(), true), 0);
}

TEST_F(ChevronScrollerTest, LeavingStopsAndClickModeOnlyHighlightsReadLive) {
    attach(1000, 300);
    chevrons.hoverChanged(ChevronEdge::top, true);
    scheduler.advance(0.5);
    chevrons.hoverChanged(ChevronEdge::top, false);
    const double stoppedAt = surface.origin;
    EXPECT_LT(stoppedAt, 300);
    scheduler.advance(1);
    EXPECT_EQ(surface.origin, stoppedAt);
    EXPECT_EQ(chevrons.state(ChevronEdge::top).symbolColor, Color::named(ColorRole::primary, 0.65));

    defaults.set("chevronActivation", std::string("click"));
    chevrons.hoverChanged(ChevronEdge::top, true);
    scheduler.advance(1);
    EXPECT_EQ(surface.origin, stoppedAt);
    EXPECT_TRUE(chevrons.state(ChevronEdge::top).hovered);
    chevrons.clicked(ChevronEdge::top);
    EXPECT_EQ(surface.origin, std::max(stoppedAt - 200, 0.0));

    defaults.set("chevronActivation", std::string("hover"));
    chevrons.hoverChanged(ChevronEdge::bottom, true);
    scheduler.advance(0.1);
    EXPECT_GT(surface.origin, std::max(stoppedAt - 200, 0.0));
    chevrons.stop();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace kelvaro
