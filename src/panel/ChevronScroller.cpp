#include "panel/ChevronScroller.h"

#include "settings/SettingsCatalogue.h"

namespace kelvaro {

namespace {
double direction(ChevronEdge edge) {
    return edge == ChevronEdge::top ? -1 : 1;
}
}  // namespace

ChevronScroller::ChevronScroller(Scheduler& scheduler, Settings& settings,
                                 ClipScrollTracker& tracker)
    : m_scheduler(scheduler), m_settings(settings), m_tracker(tracker) {
    m_trackerChanged = m_tracker.changed.connect([this] { followVisibility(); });
}

ChevronScroller::~ChevronScroller() = default;

bool ChevronScroller::isVisible(ChevronEdge edge) const {
    return edge == ChevronEdge::top ? m_tracker.showsUpChevron() : m_tracker.showsDownChevron();
}

ChevronState ChevronScroller::state(ChevronEdge edge) const {
    const Chevron& c = edge == ChevronEdge::top ? m_top : m_bottom;
    ChevronState s;
    s.visible = isVisible(edge);
    s.hovered = c.hovered;
    s.symbol = edge == ChevronEdge::top ? "chevron.up" : "chevron.down";
    s.symbolColor = Color::named(ColorRole::primary, c.hovered ? 1 : 0.65);
    s.fill = Color::named(ColorRole::primary, c.hovered ? 0.18 : 0.08);
    s.border = Color::named(ColorRole::primary, c.hovered ? 0.28 : 0.14);
    return s;
}

void ChevronScroller::hoverChanged(ChevronEdge edge, bool hovered) {
    Chevron& c = chevron(edge);
    const bool changedState = c.hovered != hovered;
    c.hovered = hovered;
    c.timer.reset();
    if (changedState) changed.emit();
    // Read live, so a change in the preferences takes effect at the next hover.
    if (!hovered || m_settings.readString(keys::chevronActivation) != "hover") return;
    const double step = kHoverTickPoints * direction(edge);
    m_tracker.scrollBy(step, false);
    c.timer = m_scheduler.scheduleRepeating(Seconds(kHoverTickInterval), [this, step] {
        m_scheduler.post([this, alive = m_lifetime.watch(), step] {
            if (!alive.expired()) m_tracker.scrollBy(step, false);
        });
    });
}

void ChevronScroller::clicked(ChevronEdge edge) {
    m_tracker.scrollBy(kScrollStepRows * kApproxRowHeight * direction(edge), true);
}

void ChevronScroller::stopChevron(Chevron& c) {
    c.timer.reset();
    c.hovered = false;
}

void ChevronScroller::stop() {
    stopChevron(m_top);
    stopChevron(m_bottom);
    changed.emit();
}

// A chevron that goes away (its end of the list was reached) stops its scrolling: the pointer
// can no longer rest on it.
void ChevronScroller::followVisibility() {
    if (!m_tracker.showsUpChevron()) stopChevron(m_top);
    if (!m_tracker.showsDownChevron()) stopChevron(m_bottom);
    changed.emit();
}

}  // namespace kelvaro
