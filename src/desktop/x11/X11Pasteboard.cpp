#include "desktop/x11/X11Pasteboard.h"

#include <utility>

namespace kelvaro::x11 {

std::unique_ptr<X11Pasteboard> X11Pasteboard::create(const char* display,
                                                     ClipboardWorker::Options options) {
    std::unique_ptr<X11Pasteboard> pasteboard(new X11Pasteboard);
    X11Pasteboard* self = pasteboard.get();
    pasteboard->m_worker = ClipboardWorker::start(
        display, [self](ClipboardNotice notice) { self->deliver(std::move(notice)); }, options);
    if (!pasteboard->m_worker) return nullptr;
    return pasteboard;
}

// The worker stops here, before the main thread's receiver goes with the base.
X11Pasteboard::~X11Pasteboard() = default;

}  // namespace kelvaro::x11
