#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/Scheduler.h"

namespace kelvaro {

// A virtual clock with the main queue, delayed posts and repeating timers. Nothing runs until a
// test calls advance(): it then runs, in deadline order (posting order for equal deadlines),
// everything that falls due up to the new time, moving now() to each deadline as it runs it.
// Work posted while advancing runs in the same advance when it falls due within it.
class FakeScheduler final : public Scheduler {
public:
    // 2024-05-01T09:30:00Z, so that dates in tests read naturally.
    static constexpr double kDefaultStartUnixSeconds = 1714555800.0;

    explicit FakeScheduler(TimePoint start = timeFromUnixSeconds(kDefaultStartUnixSeconds));
    ~FakeScheduler() override;

    TimePoint now() const override { return m_now; }
    void post(Task task) override;
    void postAfter(Seconds delay, Task task) override;
    std::unique_ptr<RepeatingTimer> scheduleRepeating(Seconds interval, Task action) override;

    void advance(double seconds);
    // Runs what is due now (the main queue) without moving the clock.
    void runPending() { advance(0); }
    // Posted tasks and live timers not yet run.
    std::size_t pendingCount() const;

private:
    struct TimerState;
    struct Entry {
        Task task;                          // a one-shot task, or
        std::shared_ptr<TimerState> timer;  // a timer firing
    };
    using Key = std::pair<TimePoint, std::uint64_t>;

    void enqueue(TimePoint deadline, Entry entry);

    TimePoint m_now;
    std::uint64_t m_sequence = 0;
    std::map<Key, Entry> m_queue;
};

}  // namespace kelvaro
