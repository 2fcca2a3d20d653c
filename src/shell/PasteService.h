#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/Files.h"
#include "platform/KeyEvents.h"
#include "platform/Pasteboard.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"

namespace kelvaro {

// The two steps of a paste that touch the system, and the watch for the user's own pastes.
class PasteService {
public:
    static constexpr Seconds kKeystrokeDelay{0.25};

    PasteService(Scheduler& scheduler, Pasteboard& pasteboard, KeyEvents& keyEvents, Files& files);
    PasteService(const PasteService&) = delete;
    PasteService& operator=(const PasteService&) = delete;

    // Puts text on the clipboard as plain text at once, and sends the paste keystroke
    // kKeystrokeDelay later. Nothing cancels a pending keystroke: two pastes in quick
    // succession send two, each pasting what the clipboard holds when it is sent. The caller
    // marks the write as the application's own on the clipboard monitor.
    void pasteText(const std::string& text);
    // Command+V, key down then key up, with exactly the Command flag, to whichever application is
    // frontmost. A keystroke that cannot be posted is skipped without a message: the text stays
    // on the clipboard for the user to paste by hand.
    void sendPasteKeystroke();

    // Watches every key-down in the session and runs onPaste for each paste chord the user types
    // anywhere. Without the permission to watch, logs one line and does without; nothing retries.
    // The watch also sees the paste keystrokes sent here: each one sent is expected back once
    // within kOwnKeystrokeEchoWindow and is not the user's.
    void installPasteEventTap(std::function<void()> onPaste);
    // A backend may hold a keystroke back until its target window is active (up to a second on
    // X11), and the watch sees it only after it went out.
    static constexpr Seconds kOwnKeystrokeEchoWindow{2};
    bool hasPasteEventTap() const { return static_cast<bool>(m_pasteEventTap); }

    // V with Command and without Control; Shift and Option do not matter.
    static bool isPasteKeystroke(const KeyEvent& event);

private:
    // Whether a paste chord the watch saw is one of the keystrokes sent here; it is then no
    // longer expected.
    bool isOwnKeystrokeEcho();

    Scheduler& m_scheduler;
    Pasteboard& m_pasteboard;
    KeyEvents& m_keyEvents;
    Files& m_files;
    // When each paste keystroke sent and not yet seen by the watch stops being expected back.
    std::deque<TimePoint> m_ownKeystrokesDue;
    Subscription m_pasteEventTap;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
