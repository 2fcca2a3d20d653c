#pragma once

#include <memory>

#include "desktop/WorkerPasteboard.h"
#include "desktop/x11/ClipboardWorker.h"

namespace kelvaro::x11 {

// The CLIPBOARD selection as the general pasteboard, watched, read and served by a worker
// thread with a connection of its own.
class X11Pasteboard final : public WorkerPasteboard {
public:
    // Null when there is no X display to connect to.
    static std::unique_ptr<X11Pasteboard> create(const char* display = nullptr,
                                                 ClipboardWorker::Options options = {});
    ~X11Pasteboard() override;

private:
    X11Pasteboard() = default;
    void startRead(std::uint64_t change) override { m_worker->read(change); }
    void startOwning(std::shared_ptr<const std::string> text) override {
        m_worker->own(std::move(text));
    }
    void startKeeping(std::shared_ptr<const std::string> text) override {
        m_worker->keep(std::move(text));
    }
    void answerHandOver(std::uint64_t request, bool kept) override {
        m_worker->answerHandOver(request, kept);
    }

    std::unique_ptr<ClipboardWorker> m_worker;
};

}  // namespace kelvaro::x11
