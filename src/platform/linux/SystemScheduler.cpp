#include "platform/linux/SystemScheduler.h"

#include <stdexcept>
#include <thread>

namespace kelvaro {

struct SystemScheduler::TimerState {
    MonotonicClock::duration interval;
    Task action;
    bool valid = true;
};

namespace {

class SystemTimer final : public RepeatingTimer {
public:
    explicit SystemTimer(std::weak_ptr<void> state, bool* valid)
        : m_state(std::move(state)), m_valid(valid) {}
    ~SystemTimer() override { invalidate(); }
    void invalidate() override {
        if (!m_state.expired()) *m_valid = false;
    }
    bool isValid() const override { return !m_state.expired() && *m_valid; }

private:
    std::weak_ptr<void> m_state;  // the queue's entry owns the state; m_valid lives in it
    bool* m_valid;
};

std::chrono::steady_clock::duration toDuration(Seconds s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        s < Seconds(0) ? Seconds(0) : s);
}

}  // namespace

SystemScheduler::SystemScheduler() = default;
SystemScheduler::~SystemScheduler() = default;

void SystemScheduler::enqueue(MonotonicClock::time_point deadline, Entry entry) {
    if (entry.task) ++m_oneShotCount;
    m_queue.emplace(Key{deadline, m_sequence++}, std::move(entry));
}

void SystemScheduler::post(Task task) {
    if (!task) return;
    enqueue(MonotonicClock::now(), Entry{std::move(task), nullptr});
}

void SystemScheduler::postAfter(Seconds delay, Task task) {
    if (!task) return;
    enqueue(MonotonicClock::now() + toDuration(delay), Entry{std::move(task), nullptr});
}

std::unique_ptr<RepeatingTimer> SystemScheduler::scheduleRepeating(Seconds interval, Task action) {
    if (interval <= Seconds(0))
        throw std::invalid_argument("a repeating timer needs a positive interval");
    auto state = std::make_shared<TimerState>(TimerState{toDuration(interval), std::move(action)});
    enqueue(MonotonicClock::now() + state->interval, Entry{nullptr, state});
    return std::make_unique<SystemTimer>(std::weak_ptr<void>(state), &state->valid);
}

void SystemScheduler::runUntilIdle() {
    while (m_oneShotCount > 0) {
        auto first = m_queue.begin();
        if (first->second.timer && !first->second.timer->valid) {
            m_queue.erase(first);  // an invalidated timer: its state dies here
            continue;
        }
        const MonotonicClock::time_point deadline = first->first.first;
        const MonotonicClock::time_point now = MonotonicClock::now();
        if (deadline > now) {
            std::this_thread::sleep_until(deadline);
            continue;
        }
        auto node = m_queue.extract(first);
        Entry& entry = node.mapped();
        if (entry.timer) {
            // A timer that fell behind (a long task ran) skips the firings it missed.
            auto timer = entry.timer;
            MonotonicClock::time_point next = deadline + timer->interval;
            if (next <= now) next = now + timer->interval;
            enqueue(next, Entry{nullptr, timer});
            timer->action();
        } else {
            --m_oneShotCount;
            entry.task();
        }
    }
}

}  // namespace kelvaro
