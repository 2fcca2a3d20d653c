#pragma once

#include <QObject>

#include <cstdint>
#include <memory>

#include "desktop/x11/ClipboardWorker.h"
#include "platform/Pasteboard.h"

namespace kelvaro::x11 {

// The CLIPBOARD selection as the general pasteboard. A worker thread reads each copy as soon as
// its owner changes; the main thread sees the change only when the content is in hand, so the
// content accessors answer from memory and never wait. changeCount counts the copies of other
// clients (each once its read finished, answered or not) and the application's own writes; a
// read that began before an own write is dropped, as that write replaced its content.
class X11Pasteboard final : public Pasteboard {
public:
    // Null when there is no X display to connect to.
    static std::unique_ptr<X11Pasteboard> create(const char* display = nullptr,
                                                 ClipboardWorker::Options options = {});
    ~X11Pasteboard() override;

    std::int64_t changeCount() const override { return m_changeCount; }
    std::vector<std::string> filePaths() override;
    std::optional<std::string> plainText() override;
    bool isConcealed() override { return !m_ownText && m_content.concealed; }
    void setPlainText(const std::string& text) override;

private:
    X11Pasteboard() = default;
    void receive(ClipboardDelivery delivery);

    QObject m_mainThread;  // the receiver of the worker's deliveries
    std::int64_t m_changeCount = 0;
    std::uint64_t m_ownWrites = 0;
    ClipboardContent m_content;                    // of the last copy another client made
    std::shared_ptr<const std::string> m_ownText;  // of the own write since, shared with the worker
    std::optional<std::string> m_spareText;  // handed out whole at the first read of a large text
    std::unique_ptr<ClipboardWorker> m_worker;  // declared last: stopped before the rest goes
};

}  // namespace kelvaro::x11
