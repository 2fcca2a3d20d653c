#include "platform/linux/DeadlineQueue.h"

#include <stdexcept>
#include <vector>

namespace kelvaro {

struct DeadlineQueue::TimerState {
    MonotonicClock::duration interval;
    Task action;
    bool valid = true;
};

namespace {

class QueuedTimer final : public RepeatingTimer {
public:
    QueuedTimer(std::weak_ptr<void> state, bool* valid)
        : m_state(std::move(state)), m_valid(valid) {}
    ~QueuedTimer() override { invalidate(); }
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

DeadlineQueue::DeadlineQueue() = default;
DeadlineQueue::~DeadlineQueue() = default;

void DeadlineQueue::enqueue(MonotonicClock::time_point deadline, Entry entry) {
    if (entry.task) ++m_oneShotCount;
    m_queue.emplace(Key{deadline, m_sequence++}, std::move(entry));
}

void DeadlineQueue::post(Task task) {
    if (!task) return;
    enqueue(MonotonicClock::now(), Entry{std::move(task), nullptr});
}

void DeadlineQueue::postAfter(Seconds delay, Task task) {
    if (!task) return;
    enqueue(MonotonicClock::now() + toDuration(delay), Entry{std::move(task), nullptr});
}

std::unique_ptr<RepeatingTimer> DeadlineQueue::scheduleRepeating(Seconds interval, Task action) {
    if (interval <= Seconds(0))
        throw std::invalid_argument("a repeating timer needs a positive interval");
    auto state = std::make_shared<TimerState>(TimerState{toDuration(interval), std::move(action)});
    enqueue(MonotonicClock::now() + state->interval, Entry{nullptr, state});
    return std::make_unique<QueuedTimer>(std::weak_ptr<void>(state), &state->valid);
}

void DeadlineQueue::dropInvalidTimersAtFront() {
    // An invalidated timer's state dies with its entry.
    while (!m_queue.empty() && m_queue.begin()->second.timer &&
           !m_queue.begin()->second.timer->valid)
        m_queue.erase(m_queue.begin());
}

std::optional<DeadlineQueue::MonotonicClock::time_point> DeadlineQueue::nextDeadline() {
    dropInvalidTimersAtFront();
    if (m_queue.empty()) return std::nullopt;
    return m_queue.begin()->first.first;
}

void DeadlineQueue::runDue(MonotonicClock::time_point now) {
    // Work queued while this runs (a timer's next firing included) waits for the next call.
    std::vector<Key> due;
    for (const auto& [key, entry] : m_queue) {
        if (key.first > now) break;
        due.push_back(key);
    }
    for (const Key& key : due) {
        auto found = m_queue.find(key);
        if (found == m_queue.end()) continue;
        auto node = m_queue.extract(found);
        Entry& entry = node.mapped();
        if (entry.timer) {
            if (!entry.timer->valid) continue;  // its state dies here
            auto timer = entry.timer;
            MonotonicClock::time_point next = key.first + timer->interval;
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
