#include "desktop/X11Backend.h"

namespace kelvaro {

std::unique_ptr<X11Backend> X11Backend::connect(const char* display, std::string& error) {
    std::unique_ptr<X11Backend> backend(new X11Backend);
    backend->m_workspace = x11::X11Workspace::create(display);
    if (!backend->m_workspace) {
        error = "cannot connect to the X display";
        return nullptr;
    }
    backend->m_pasteboard = x11::X11Pasteboard::create(display);
    if (!backend->m_pasteboard) {
        error = "the X display has no XFixes extension, which the clipboard needs";
        return nullptr;
    }
    backend->m_hotkeys = x11::X11Hotkeys::create(display);
    backend->m_keyEvents = x11::X11KeyEvents::create(*backend->m_workspace, display);
    if (!backend->m_hotkeys || !backend->m_keyEvents) {
        error = "the X display has no XTest extension, which pasting needs";
        return nullptr;
    }
    return backend;
}

}  // namespace kelvaro
