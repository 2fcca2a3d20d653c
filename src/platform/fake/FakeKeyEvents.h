#pragma once

#include <functional>
#include <vector>

#include "platform/KeyEvents.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Records the posted keystrokes; the test types key-downs "in another application" to reach the
// observers, and can refuse the observer as a system without the permission does.
class FakeKeyEvents final : public KeyEvents, public Journaled {
public:
    struct Posted {
        KeyEvent event;
        KeyDirection direction;
    };

    bool postKeyEvent(const KeyEvent& event, KeyDirection direction) override {
        note("keyEvents.post");
        if (m_failPosting) return false;
        m_posted.push_back({event, direction});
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
    void typeKeyDown(const KeyEvent& event) { m_keyDowns.emit(event); }
    const std::vector<Posted>& posted() const { return m_posted; }
    void clearPosted() { m_posted.clear(); }
    std::size_t observerCount() const { return m_keyDowns.connectionCount(); }

private:
    std::vector<Posted> m_posted;
    Signal<KeyEvent> m_keyDowns;
    bool m_refuseObserver = false;
    bool m_failPosting = false;
};

}  // namespace kelvaro
