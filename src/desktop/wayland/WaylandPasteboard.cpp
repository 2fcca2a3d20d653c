#include "desktop/wayland/WaylandPasteboard.h"

#include <utility>

namespace kelvaro::wayland {

std::unique_ptr<WaylandPasteboard> WaylandPasteboard::create(DataControlWorker::Options options) {
    std::unique_ptr<WaylandPasteboard> pasteboard(new WaylandPasteboard);
    WaylandPasteboard* self = pasteboard.get();
    pasteboard->m_worker = DataControlWorker::start(
        [self](ClipboardNotice notice) { self->deliver(std::move(notice)); }, options);
    if (!pasteboard->m_worker) return nullptr;
    return pasteboard;
}

// The worker stops here, before the main thread's receiver goes with the base.
WaylandPasteboard::~WaylandPasteboard() = default;

}  // namespace kelvaro::wayland
