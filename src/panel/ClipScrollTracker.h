#pragma once

#include <cstdint>

#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace kelvaro {

// The list's scrolling area as the widget layer provides it. The widget tells the tracker
// whenever the visible area moves or the content changes size (ClipScrollTracker::surfaceChanged).
class ScrollSurface {
public:
    virtual ~ScrollSurface() = default;
    // The top of the visible area within the content.
    virtual double originY() const = 0;
    virtual double visibleHeight() const = 0;
    // The height of the scrolled content; 0 when there is none.
    virtual double contentHeight() const = 0;
    // Puts the top of the visible area at y (already clamped by the caller); animated means an
    // ease-out of ClipScrollTracker::kAnimatedScrollDuration.
    virtual void scrollTo(double y, bool animated) = 0;
};

// Follows the list's scroll position and sizes so that the chevrons know whether there is content
// above or below, and scrolls the list for them. Measured values are applied one main-queue turn
// after they were read, as the list settles its layout first. Main thread only.
class ClipScrollTracker {
public:
    static constexpr double kAnimatedScrollDuration = 0.18;
    // Within this distance of an end, the list counts as being at that end.
    static constexpr double kEndTolerance = 3;

    explicit ClipScrollTracker(Scheduler& scheduler) : m_scheduler(scheduler) {}
    ClipScrollTracker(const ClipScrollTracker&) = delete;
    ClipScrollTracker& operator=(const ClipScrollTracker&) = delete;

    // Starts following the surface; a second attach of the same surface changes nothing. The
    // surface must outlive the attachment: its owner detaches before destroying it.
    void attach(ScrollSurface& surface);
    // Stops following; when the list leaves the screen and before every new attach.
    void detach();
    bool isAttached() const { return m_surface != nullptr; }

    // The measuring step: reads the surface now and publishes the values on the next turn.
    void surfaceChanged();

    double offset() const { return m_offset; }
    double contentHeight() const { return m_contentHeight; }
    double containerHeight() const { return m_containerHeight; }

    bool showsUpChevron() const { return m_offset > kEndTolerance; }
    bool showsDownChevron() const {
        return m_contentHeight > 0 && m_containerHeight > 0 &&
               m_offset + m_containerHeight < m_contentHeight - kEndTolerance;
    }

    // Scrolls by a distance, stopping at either end; nothing without a surface.
    void scrollBy(double distance, bool animated);
    // Back to the very top, without animation; nothing without a surface.
    void scrollToTop();

    // Emitted after new measurements were published.
    Signal<> changed;

private:
    Scheduler& m_scheduler;
    ScrollSurface* m_surface = nullptr;
    // Tells measurements of an earlier attachment apart, so that they are dropped.
    std::uint64_t m_attachment = 0;
    double m_offset = 0, m_contentHeight = 0, m_containerHeight = 0;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
