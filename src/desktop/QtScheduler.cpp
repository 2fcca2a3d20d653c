#include "desktop/QtScheduler.h"

#include <algorithm>
#include <chrono>

namespace kelvaro {

QtScheduler::QtScheduler() {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { runDue(); });
}

QtScheduler::~QtScheduler() = default;

void QtScheduler::post(Task task) {
    m_queue.post(std::move(task));
    arm();
}

void QtScheduler::postAfter(Seconds delay, Task task) {
    m_queue.postAfter(delay, std::move(task));
    arm();
}

std::unique_ptr<RepeatingTimer> QtScheduler::scheduleRepeating(Seconds interval, Task action) {
    auto timer = m_queue.scheduleRepeating(interval, std::move(action));
    arm();
    return timer;
}

void QtScheduler::arm() {
    const auto next = m_queue.nextDeadline();
    if (!next) {
        m_timer.stop();
        m_armedFor.reset();
        return;
    }
    // Already armed for this deadline or an earlier one: that firing re-arms for the rest.
    if (m_timer.isActive() && m_armedFor && *m_armedFor <= *next) return;
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(*next - DeadlineQueue::MonotonicClock::now());
    m_armedFor = next;
    m_timer.start(static_cast<int>(std::clamp<std::int64_t>(wait.count(), 0, INT32_MAX)));
}

void QtScheduler::runDue() {
    m_armedFor.reset();
    m_queue.runDue(DeadlineQueue::MonotonicClock::now());
    arm();
}

}  // namespace kelvaro
