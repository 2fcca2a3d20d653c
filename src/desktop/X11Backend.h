#pragma once

#include <memory>
#include <string>

#include "desktop/x11/X11Hotkeys.h"
#include "desktop/x11/X11KeyEvents.h"
#include "desktop/x11/X11Pasteboard.h"
#include "desktop/x11/X11Workspace.h"

namespace kelvaro {

// The ports that talk to the X server, made together for one display, each on a connection of
// its own: the clipboard, the applications, the global shortcuts and the keystrokes. Created
// after the Qt application object, on the main thread.
class X11Backend {
public:
    // Null when the display cannot be reached or lacks an extension the ports need (XFixes for
    // the clipboard, XTest for keystrokes); `error` then says which, in one line.
    static std::unique_ptr<X11Backend> connect(const char* display, std::string& error);

    x11::X11Pasteboard& pasteboard() { return *m_pasteboard; }
    x11::X11Workspace& workspace() { return *m_workspace; }
    x11::X11Hotkeys& hotkeys() { return *m_hotkeys; }
    x11::X11KeyEvents& keyEvents() { return *m_keyEvents; }

private:
    X11Backend() = default;

    std::unique_ptr<x11::X11Pasteboard> m_pasteboard;
    std::unique_ptr<x11::X11Workspace> m_workspace;
    std::unique_ptr<x11::X11Hotkeys> m_hotkeys;
    std::unique_ptr<x11::X11KeyEvents> m_keyEvents;  // uses the workspace: declared after it
};

}  // namespace kelvaro
