#pragma once

#include "platform/KeyEvents.h"

namespace kelvaro::wayland {

// The keystrokes of a desktop that lets no application type into another. Nothing is posted, and
// every key down says so (false); the paste keystroke instead tells the user, in a desktop
// notification and on standard error, to press Ctrl+V: the chosen clip is on the clipboard.
class PasteByHandKeyEvents final : public KeyEvents {
public:
    bool postKeyEvent(const KeyEvent& event, KeyDirection direction) override;
    [[nodiscard]] Subscription observeKeyDowns(std::function<void(const KeyEvent&)>) override {
        return {};
    }
};

}  // namespace kelvaro::wayland
