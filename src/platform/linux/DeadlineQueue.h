#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Scheduler.h"

namespace kelvaro {

// The main queue of a scheduler on the real clock: one-shot tasks and repeating timers ordered
// by deadline, then by posting order. Deadlines are kept on the monotonic clock, so a change of
// the wall clock moves no task. Whoever owns the queue decides how to wait for the next deadline
// (sleeping, or an event loop's timer) and then calls runDue(). Single-threaded.
class DeadlineQueue {
public:
    using MonotonicClock = std::chrono::steady_clock;
    using Task = Scheduler::Task;

    DeadlineQueue();
    ~DeadlineQueue();
    DeadlineQueue(const DeadlineQueue&) = delete;
    DeadlineQueue& operator=(const DeadlineQueue&) = delete;

    void post(Task task);
    void postAfter(Seconds delay, Task task);
    // Throws std::invalid_argument for an interval that is not positive.
    std::unique_ptr<RepeatingTimer> scheduleRepeating(Seconds interval, Task action);

    // The earliest deadline of a live entry, if there is one.
    std::optional<MonotonicClock::time_point> nextDeadline();
    std::size_t oneShotCount() const { return m_oneShotCount; }

    // Runs, in order, the entries due at `now` that were queued before the call; work they post
    // waits for the next call, so a task that keeps posting itself cannot starve the caller.
    // A timer that fell behind (a long task ran) skips the firings it missed.
    void runDue(MonotonicClock::time_point now);

private:
    struct TimerState;
    struct Entry {
        Task task;                          // a one-shot task, or
        std::shared_ptr<TimerState> timer;  // a timer firing
    };
    using Key = std::pair<MonotonicClock::time_point, std::uint64_t>;

    void enqueue(MonotonicClock::time_point deadline, Entry entry);
    void dropInvalidTimersAtFront();

    std::uint64_t m_sequence = 0;
    std::size_t m_oneShotCount = 0;
    std::map<Key, Entry> m_queue;
};

}  // namespace kelvaro
