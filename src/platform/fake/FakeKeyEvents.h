#pragma once

#include <functional>
#include <vector>

#include "platform/KeyEvents.h"
#include "platform/Scheduler.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Records the posted keystrokes; the test types key-downs "in another application" to reach the
// observers, and can refuse the observer as a system without the permission does.
//
// Like the real observer, which watches every key-down of the session, the observers also see
// the key-downs posted here, and later, never inside postKeyEvent: on the next turn of the main
// queue, or echoDelay after posting (a backend may hold a keystroke back until its target window
// is active).
class FakeKeyEvents final : public KeyEvents, public Journaled {
public:
    struct Posted {
        KeyEvent event;
        KeyDirection direction;
    };

    explicit FakeKeyEvents(Scheduler& scheduler) : m_scheduler(scheduler) {}

    bool postKeyEvent(const KeyEvent& event, KeyDirection direction) override {
        note("keyEvents.post");
        if (m_failPosting) return false;
        m_posted.push_back({event, direction});
        if (direction == KeyDirection::down) {
            m_scheduler.postAfter(m_echoDelay, [this, event, alive = m_lifetime.watch()] {
                if (!alive.expired()) m_keyDowns.emit(event);
            });
        }
        return true;
    }
    Subscription observeKeyDowns(std::function<void(const KeyEvent&)> onKeyDown) override {
        note("keyEvents.observeKeyDowns");
        if (m_refuseObserver) return {};
        return m_keyDowns.connect(std::move(onKeyDown));
    }

    // Control side.
    void refuseObserver(bool refuse = true) { m_refuseObserver = refuse; }
    void failPosting(bool fail = true) { m_failPosting = fail; }
    void setEchoDelay(Seconds delay) { m_echoDelay = delay; }
    void typeKeyDown(const KeyEvent& event) { m_keyDowns.emit(event); }
    const std::vector<Posted>& posted() const { return m_posted; }
    void clearPosted() { m_posted.clear(); }
    std::size_t observerCount() const { return m_keyDowns.connectionCount(); }

private:
    Scheduler& m_scheduler;
    std::vector<Posted> m_posted;
    Signal<KeyEvent> m_keyDowns;
    Seconds m_echoDelay{0};
    bool m_refuseObserver = false;
    bool m_failPosting = false;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
