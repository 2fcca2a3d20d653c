#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Signal.h"

namespace kelvaro {

// The application's windows, one per role. The backend knows each role's kind and fills its
// content from the models of that role:
// - panel: borderless floating panel above normal windows, on every desktop, never in window
//   cycling, never activating the application by a click, never the main window;
// - preview: the same kind of window, one level above the panel, never key;
// - preferences: an ordinary titled window, closable and minimisable, not resizable; its close
//   button only hides it.
enum class WindowRole { panel, preview, preferences };

struct WindowSpec {
    WindowRole role = WindowRole::panel;
    Size contentSize;
    std::string title;  // shown by titled windows only
};

// One window. Frames are content rectangles in screen coordinates (origin bottom left). Showing
// and hiding take effect at once, without animation.
class Window {
public:
    virtual ~Window() = default;

    virtual Rect frame() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    virtual bool isVisible() const = 0;
    virtual bool isKey() const = 0;
    // Shows the window, brings it to the front and gives it the keyboard.
    virtual void makeKeyAndOrderFront() = 0;
    // Shows the window in front without giving it the keyboard or activating anything.
    virtual void orderFrontRegardless() = 0;
    virtual void hide() = 0;
    // Takes the keyboard focus away from every control of the window.
    virtual void clearFocus() = 0;
};

class Windows {
public:
    virtual ~Windows() = default;

    // The window of the requested role, created hidden on the first call with the requested size
    // and title; later calls return the same window and ignore size and title. The service owns
    // it.
    virtual Window& createWindow(const WindowSpec& spec) = 0;
    // The window of the role if it was created, else null.
    virtual Window* window(WindowRole role) = 0;
    // The application's window that has the keyboard, if any.
    virtual Window* keyWindow() = 0;

    // Watches left and right mouse-downs delivered to other applications (clicks in this
    // application's own windows are not seen) and runs onClick for each, on the main thread, while
    // the returned subscription lives. Empty when the watch could not be installed.
    [[nodiscard]] virtual Subscription installOutsideClickMonitor(
        std::function<void()> onClick) = 0;
};

}  // namespace kelvaro
