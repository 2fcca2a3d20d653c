#pragma once

#include "platform/Application.h"

namespace kelvaro {

// The Qt application on an X11 desktop.
class QtApplication final : public Application {
public:
    // A tray application has no task-bar entry and no main menu to begin with.
    bool becomeAccessory() override { return false; }
    // X11 has no permission for observing or synthesizing input: every client of the display
    // may, through the XTest and XInput 2 extensions the key-event port checks for itself.
    bool requestAccessibilityTrust(bool) override { return true; }
    void activateIgnoringOtherApps() override;
    void terminate() override;
};

}  // namespace kelvaro
