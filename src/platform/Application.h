#pragma once

namespace kelvaro {

// The running application as the desktop sees it. Calls a platform has no notion of do nothing
// and say so through their result, never pretending.
class Application {
public:
    virtual ~Application() = default;

    // No Dock or task-bar entry, no main menu: the status item is the application's only
    // presence. False where the platform has no such notion (a tray application already is one).
    virtual bool becomeAccessory() = 0;
    // Whether the application may observe and synthesize input in other applications; with
    // prompt, the system asks the user to allow it when it does not yet. False where it is not
    // known to be allowed.
    virtual bool requestAccessibilityTrust(bool prompt) = 0;
    // Brings the application to the front, even while another application is active.
    virtual void activateIgnoringOtherApps() = 0;
    // Ends the event loop; the application's termination steps run before the process exits.
    virtual void terminate() = 0;
};

}  // namespace kelvaro
