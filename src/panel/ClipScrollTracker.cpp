#include "panel/ClipScrollTracker.h"

#include <algorithm>

namespace kelvaro {

void ClipScrollTracker::attach(ScrollSurface& surface) {
    if (m_surface == &surface) return;
    detach();
    m_surface = &surface;
    m_scheduler.post([this, alive = m_lifetime.watch(), attachment = m_attachment] {
        if (!alive.expired() && attachment == m_attachment) surfaceChanged();
    });
}

void ClipScrollTracker::detach() {
    m_surface = nullptr;
    ++m_attachment;
}

void ClipScrollTracker::surfaceChanged() {
    if (!m_surface) return;
    const double offset = m_surface->originY();
    const double container = m_surface->visibleHeight();
    const double content = m_surface->contentHeight();
    m_scheduler.post(
        [this, alive = m_lifetime.watch(), attachment = m_attachment, offset, container, content] {
            if (alive.expired() || attachment != m_attachment) return;
            m_offset = offset;
            m_containerHeight = container;
            m_contentHeight = content;
            changed.emit();
        });
}

void ClipScrollTracker::scrollBy(double distance, bool animated) {
    if (!m_surface) return;
    const double max = std::max(m_surface->contentHeight() - m_surface->visibleHeight(), 0.0);
    m_surface->scrollTo(std::clamp(m_surface->originY() + distance, 0.0, max), animated);
}

void ClipScrollTracker::scrollToTop() {
    if (m_surface) m_surface->scrollTo(0, false);
}

}  // namespace kelvaro
