#include "shell/PasteService.h"

namespace kelvaro {

PasteService::PasteService(Scheduler& scheduler, Pasteboard& pasteboard, KeyEvents& keyEvents,
                           Files& files)
    : m_scheduler(scheduler), m_pasteboard(pasteboard), m_keyEvents(keyEvents), m_files(files) {}

void PasteService::pasteText(const std::string& text) {
    // The write happens before returning: the caller reads the change count right after it.
    m_pasteboard.setPlainText(text);
    m_scheduler.postAfter(kKeystrokeDelay, [this, alive = m_lifetime.watch()] {
        if (!alive.expired()) sendPasteKeystroke();
    });
}

void PasteService::sendPasteKeystroke() {
    const KeyEvent paste{keycode::v, modifier::command, "v"};
    if (m_keyEvents.postKeyEvent(paste, KeyDirection::down)) {
        const auto window = std::chrono::duration_cast<Clock::duration>(kOwnKeystrokeEchoWindow);
        m_ownKeystrokesDue.push_back(m_scheduler.now() + window);
    }
    (void)m_keyEvents.postKeyEvent(paste, KeyDirection::up);
}

bool PasteService::isOwnKeystrokeEcho() {
    const TimePoint now = m_scheduler.now();
    while (!m_ownKeystrokesDue.empty() && m_ownKeystrokesDue.front() < now) {
        m_ownKeystrokesDue.pop_front();
    }
    if (m_ownKeystrokesDue.empty()) return false;
    m_ownKeystrokesDue.pop_front();
    return true;
}

void PasteService::installPasteEventTap(std::function<void()> onPaste) {
    m_pasteEventTap =
        m_keyEvents.observeKeyDowns([this, onPaste = std::move(onPaste)](const KeyEvent& e) {
            if (isPasteKeystroke(e) && !isOwnKeystrokeEcho()) onPaste();
        });
    if (!m_pasteEventTap) {
        m_files.log(
            "Kelvaro: cannot watch key presses for the paste sound (the display offers no "
            "XInput 2 raw key events)");
    }
}

bool PasteService::isPasteKeystroke(const KeyEvent& event) {
    const ModifierFlags chord = event.modifiers & (modifier::command | modifier::control);
    return event.keyCode == keycode::v && chord == modifier::command;
}

}  // namespace kelvaro
