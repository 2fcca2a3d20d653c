#pragma once

#include <memory>
#include <string>

#include "panel/ClipScrollTracker.h"
#include "panel/PanelStyle.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "settings/Settings.h"

namespace kelvaro {

enum class ChevronEdge { top, bottom };

// How one chevron looks now. It is a 54 × 18 capsule over the list, 4 points from the list's top
// or bottom edge, centred: the platform's ultra-thin material, a fill and a 0.5-point inner
// border, a shadow of black at 12 % (radius 3, 1 point down), and the symbol on top. Changes of
// the hovered look animate with an ease-out of panel_metrics::chevronHoverAnimation.
struct ChevronState {
    bool visible = false;
    bool hovered = false;
    std::string symbol;
    Font symbolFont{FontStyle::system, 11, FontWeight::bold};
    Color symbolColor;
    Color fill;
    Color border;
};

// The two chevrons of the list: they show when there is content beyond their edge, scroll four
// rows per click, and, when the chevronActivation setting is "hover" (read at every hover), scroll
// steadily while the pointer rests on them, until the list reaches its end.
class ChevronScroller {
public:
    static constexpr double kApproxRowHeight = 50;
    static constexpr double kScrollStepRows = 4;
    static constexpr double kHoverTickPoints = 4;
    static constexpr double kHoverTickInterval = 1.0 / 60;

    ChevronScroller(Scheduler& scheduler, Settings& settings, ClipScrollTracker& tracker);
    ~ChevronScroller();
    ChevronScroller(const ChevronScroller&) = delete;
    ChevronScroller& operator=(const ChevronScroller&) = delete;

    ChevronState state(ChevronEdge edge) const;

    // The pointer entered (true) or left (false) the chevron.
    void hoverChanged(ChevronEdge edge, bool hovered);
    // Scrolls 200 points with animation, in either activation mode.
    void clicked(ChevronEdge edge);
    // Stops both chevrons' scrolling; when the list leaves the screen.
    void stop();

    // Emitted when a chevron's visibility or hovered state changed.
    Signal<> changed;

private:
    struct Chevron {
        bool hovered = false;
        std::unique_ptr<RepeatingTimer> timer;
    };

    Chevron& chevron(ChevronEdge edge) { return edge == ChevronEdge::top ? m_top : m_bottom; }
    bool isVisible(ChevronEdge edge) const;
    void stopChevron(Chevron& c);
    void followVisibility();

    Scheduler& m_scheduler;
    Settings& m_settings;
    ClipScrollTracker& m_tracker;
    Chevron m_top, m_bottom;
    Subscription m_trackerChanged;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
