#include "platform/fake/FakeScheduler.h"

#include <stdexcept>

namespace kelvaro {

struct FakeScheduler::TimerState {
    Clock::duration interval;
    Task action;
    bool valid = true;
};

namespace {

class FakeTimer final : public RepeatingTimer {
public:
    explicit FakeTimer(std::weak_ptr<void> state, bool* valid)
        : m_state(std::move(state)), m_valid(valid) {}
    ~FakeTimer() override { invalidate(); }
    void invalidate() override {
        if (!m_state.expired()) *m_valid = false;
    }
    bool isValid() const override { return !m_state.expired() && *m_valid; }

private:
    std::weak_ptr<void> m_state;
    bool* m_valid;
};

Clock::duration toDuration(Seconds s) {
    return std::chrono::duration_cast<Clock::duration>(s);
}

}  // namespace

FakeScheduler::FakeScheduler(TimePoint start) : m_now(start) {}
FakeScheduler::~FakeScheduler() = default;

void FakeScheduler::enqueue(TimePoint deadline, Entry entry) {
    m_queue.emplace(Key{deadline, m_sequence++}, std::move(entry));
}

void FakeScheduler::post(Task task) {
    enqueue(m_now, Entry{std::move(task), nullptr});
}

void FakeScheduler::postAfter(Seconds delay, Task task) {
    enqueue(m_now + toDuration(delay < Seconds(0) ? Seconds(0) : delay),
            Entry{std::move(task), nullptr});
}

std::unique_ptr<RepeatingTimer> FakeScheduler::scheduleRepeating(Seconds interval, Task action) {
    if (interval <= Seconds(0))
        throw std::invalid_argument("a repeating timer needs a positive interval");
    auto state = std::make_shared<TimerState>(TimerState{toDuration(interval), std::move(action)});
    enqueue(m_now + state->interval, Entry{nullptr, state});
    return std::make_unique<FakeTimer>(std::weak_ptr<void>(state), &state->valid);
}

void FakeScheduler::advance(double seconds) {
    const TimePoint target = m_now + toDuration(Seconds(seconds < 0 ? 0 : seconds));
    while (!m_queue.empty() && m_queue.begin()->first.first <= target) {
        auto node = m_queue.extract(m_queue.begin());
        m_now = node.key().first;
        Entry& entry = node.mapped();
        if (entry.timer) {
            if (!entry.timer->valid) continue;  // dropped: the state dies with the entry
            auto timer = entry.timer;
            enqueue(m_now + timer->interval, Entry{nullptr, timer});
            timer->action();
        } else {
            entry.task();
        }
    }
    m_now = target;
}

std::size_t FakeScheduler::pendingCount() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : m_queue) {
        if (!entry.timer || entry.timer->valid) ++n;
    }
    return n;
}

}  // namespace kelvaro
