#pragma once

#include <functional>
#include <memory>

#include "platform/Time.h"

namespace kelvaro {

// A repeating timer handed out by a Scheduler. After invalidate() (or destruction) its action
// never runs again, even if a firing was already due.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

// The main thread's clock and queue. Everything posted runs later on the main thread, never
// inside the call that posts it; work with earlier deadlines runs first, and work with equal
// deadlines runs in the order it was posted.
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;
    virtual TimePoint now() const = 0;
    // Runs task on the next turn of the main queue.
    virtual void post(Task task) = 0;
    // Runs task once, delay seconds from now.
    virtual void postAfter(Seconds delay, Task task) = 0;
    // Runs action every interval seconds, the first time one interval from now, until the
    // returned timer is invalidated or destroyed.
    virtual std::unique_ptr<RepeatingTimer> scheduleRepeating(Seconds interval, Task action) = 0;
};

}  // namespace kelvaro
