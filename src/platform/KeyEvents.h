#pragma once

#include <functional>

#include "platform/KeyEvent.h"
#include "platform/Signal.h"

namespace kelvaro {

enum class KeyDirection { down, up };

// Synthesized keystrokes and a system-wide key-down observer. Both usually need a permission
// (accessibility on macOS, the XTest and XInput 2 extensions on X11) that may be missing.
class KeyEvents {
public:
    virtual ~KeyEvents() = default;

    // Posts one key event to the session, so that the frontmost application receives it, with
    // exactly the modifier flags given (held physical modifiers do not leak into it). False when
    // the event could not be made or posted; nothing is retried.
    virtual bool postKeyEvent(const KeyEvent& event, KeyDirection direction) = 0;

    // Starts watching every key-down typed in any application (the application's own synthesized
    // keystrokes included), without altering, delaying or swallowing any. onKeyDown runs on the
    // main thread for each one. The observer lives as long as the returned subscription; an empty
    // subscription means it could not be installed.
    [[nodiscard]] virtual Subscription observeKeyDowns(
        std::function<void(const KeyEvent&)> onKeyDown) = 0;
};

}  // namespace kelvaro
