#pragma once

#include <memory>

#include "desktop/WorkerPasteboard.h"
#include "desktop/wayland/DataControlWorker.h"

namespace kelvaro::wayland {

// The Wayland clipboard as the general pasteboard, through data-control: watched, read and
// served by a worker thread with a connection of its own.
class WaylandPasteboard final : public WorkerPasteboard {
public:
    // Null when the compositor offers no data-control.
    static std::unique_ptr<WaylandPasteboard> create(DataControlWorker::Options options = {});
    ~WaylandPasteboard() override;

private:
    WaylandPasteboard() = default;
    void startRead(std::uint64_t change) override { m_worker->read(change); }
    void startOwning(std::shared_ptr<const std::string> text) override {
        m_worker->own(std::move(text));
    }

    std::unique_ptr<DataControlWorker> m_worker;
};

}  // namespace kelvaro::wayland
