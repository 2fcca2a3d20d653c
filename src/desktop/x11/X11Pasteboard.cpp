#include "desktop/x11/X11Pasteboard.h"

#include <QMetaObject>

#include <utility>

namespace kelvaro::x11 {

std::unique_ptr<X11Pasteboard> X11Pasteboard::create(const char* display,
                                                     ClipboardWorker::Options options) {
    std::unique_ptr<X11Pasteboard> pasteboard(new X11Pasteboard);
    X11Pasteboard* self = pasteboard.get();
    pasteboard->m_worker = ClipboardWorker::start(
        display,
        [self](ClipboardDelivery delivery) {
            // Runs on the worker's thread; the content moves to the main thread whole.
            auto shared = std::make_shared<ClipboardDelivery>(std::move(delivery));
            QMetaObject::invokeMethod(
                &self->m_mainThread, [self, shared] { self->receive(std::move(*shared)); },
                Qt::QueuedConnection);
        },
        options);
    if (!pasteboard->m_worker) return nullptr;
    return pasteboard;
}

X11Pasteboard::~X11Pasteboard() = default;

void X11Pasteboard::receive(ClipboardDelivery delivery) {
    if (delivery.ownWritesSeen < m_ownWrites) return;
    m_content = std::move(delivery.content);
    m_spareText = std::move(delivery.spareText);
    m_ownText.reset();
    if (delivery.initial) return;
    ++m_changeCount;
    changed.emit();
}

void X11Pasteboard::setPlainText(const std::string& text) {
    // The change counts at once, as the caller marks it as its own right after the call.
    ++m_ownWrites;
    ++m_changeCount;
    m_ownText = std::make_shared<const std::string>(text);
    m_content = {};
    m_spareText.reset();
    m_worker->own(m_ownText);
}

std::vector<std::string> X11Pasteboard::filePaths() {
    if (m_ownText) return {};
    return m_content.filePaths;
}

std::optional<std::string> X11Pasteboard::plainText() {
    // Copying a text of a hundred megabytes takes the main thread tens of milliseconds; the
    // monitor's read of a new copy takes the copy the worker made instead.
    if (m_ownText) return *m_ownText;
    if (m_spareText) return std::exchange(m_spareText, std::nullopt);
    return m_content.text;
}

}  // namespace kelvaro::x11
