#include "platform/linux/SystemScheduler.h"

#include <thread>

namespace kelvaro {

SystemScheduler::SystemScheduler() = default;
SystemScheduler::~SystemScheduler() = default;

void SystemScheduler::runUntilIdle() {
    while (m_queue.oneShotCount() > 0) {
        const auto deadline = m_queue.nextDeadline();
        if (!deadline) return;
        if (*deadline > DeadlineQueue::MonotonicClock::now())
            std::this_thread::sleep_until(*deadline);
        m_queue.runDue(DeadlineQueue::MonotonicClock::now());
    }
}

}  // namespace kelvaro
