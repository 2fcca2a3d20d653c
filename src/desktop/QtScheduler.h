#pragma once

#include <QTimer>

#include <optional>

#include "platform/Scheduler.h"
#include "platform/linux/DeadlineQueue.h"

namespace kelvaro {

// The scheduler of the desktop application: the deadline queue run by the Qt event loop of the
// main thread, through one precise timer armed for the earliest deadline. Created, used and
// destroyed on the main thread, after the application object.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;

    TimePoint now() const override { return Clock::now(); }
    void post(Task task) override;
    void postAfter(Seconds delay, Task task) override;
    std::unique_ptr<RepeatingTimer> scheduleRepeating(Seconds interval, Task action) override;

private:
    void arm();
    void runDue();

    DeadlineQueue m_queue;
    QTimer m_timer;
    std::optional<DeadlineQueue::MonotonicClock::time_point> m_armedFor;
};

}  // namespace kelvaro
