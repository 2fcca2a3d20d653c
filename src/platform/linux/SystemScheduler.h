#pragma once

#include "platform/Scheduler.h"
#include "platform/linux/DeadlineQueue.h"

namespace kelvaro {

// The scheduler of a process without an event loop of its own (the command line): a queue run by
// runUntilIdle() on the calling thread. Deadlines are kept on the monotonic clock, so a change of
// the wall clock moves no task; now() is the wall clock. Only the thread that runs the queue may
// post to it.
class SystemScheduler final : public Scheduler {
public:
    SystemScheduler();
    ~SystemScheduler() override;

    TimePoint now() const override { return Clock::now(); }
    void post(Task task) override { m_queue.post(std::move(task)); }
    void postAfter(Seconds delay, Task task) override { m_queue.postAfter(delay, std::move(task)); }
    std::unique_ptr<RepeatingTimer> scheduleRepeating(Seconds interval, Task action) override {
        return m_queue.scheduleRepeating(interval, std::move(action));
    }

    // Runs everything in deadline order (posting order for equal deadlines), sleeping until the
    // next deadline, for as long as one-shot tasks are pending; repeating timers fire meanwhile
    // when they fall due. Returns once nothing but repeating timers is left.
    void runUntilIdle();

private:
    DeadlineQueue m_queue;
};

}  // namespace kelvaro
