#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/Scheduler.h"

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
    void post(Task task) override;
    void postAfter(Seconds delay, Task task) override;
    std::unique_ptr<RepeatingTimer> scheduleRepeating(Seconds interval, Task action) override;

    // Runs everything in deadline order (posting order for equal deadlines), sleeping until the
    // next deadline, for as long as one-shot tasks are pending; repeating timers fire meanwhile
    // when they fall due. Returns once nothing but repeating timers is left.
    void runUntilIdle();

private:
    using MonotonicClock = std::chrono::steady_clock;
    struct TimerState;
    struct Entry {
        Task task;                          // a one-shot task, or
        std::shared_ptr<TimerState> timer;  // a timer firing
    };
    using Key = std::pair<MonotonicClock::time_point, std::uint64_t>;

    void enqueue(MonotonicClock::time_point deadline, Entry entry);

    std::uint64_t m_sequence = 0;
    std::size_t m_oneShotCount = 0;
    std::map<Key, Entry> m_queue;
};

}  // namespace kelvaro
