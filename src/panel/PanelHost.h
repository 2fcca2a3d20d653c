#pragma once

#include <optional>
#include <string>

#include "capture/ClipItem.h"
#include "platform/Workspace.h"

namespace kelvaro {

// What the panel asks of the application that hosts it: the window operations and the steps
// that the application shell owns (activating applications and revealing files go straight to
// the Workspace port). The shell implements it (the panel cannot depend on the shell,
// which builds the panel). Everything is called on the main thread.
class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Hides the preview and the panel and removes the outside-click watch.
    virtual void closePanel() = 0;
    // Opens the preview beside the panel; rowMidY is the vertical centre of the clip's row,
    // in points down from the panel's top, when known.
    virtual void showPreview(const ClipItem& clip, std::optional<double> rowMidY) = 0;
    virtual void hidePreview() = 0;
    // Whether the preview window exists and is on screen.
    virtual bool isPreviewVisible() const = 0;
    virtual void openPreferences() = 0;

    // Takes the application that was frontmost when the panel opened, clearing it.
    virtual std::optional<RunningApp> takePreviousApp() = 0;
    // Writes text to the clipboard at once and sends the paste keystroke a moment later. It does
    // not mark the write as the application's own; the caller does.
    virtual void pasteText(const std::string& text) = 0;
    // Plays the selection sound when the user enabled it.
    virtual void playSelectSoundIfEnabled() = 0;

    // The footer menu's commands. Without the update check (a build switch) the menu leaves its
    // item out.
    virtual bool offersUpdateCheck() const = 0;
    virtual void checkForUpdates() = 0;
    virtual void openMoreApps() = 0;
    virtual void terminate() = 0;
};

}  // namespace kelvaro
