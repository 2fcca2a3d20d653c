#pragma once

#include <optional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Menu.h"
#include "platform/Signal.h"

namespace kelvaro {

enum class MouseButton { left, right, middle };

// The application's one icon in the menu bar or tray. Nothing shows until show(); the item then
// stays for the life of the process. `clicked` is emitted on the main thread when a mouse button
// is released over the icon.
class StatusItem {
public:
    virtual ~StatusItem() = default;

    virtual void show() = 0;
    // A symbol name ("doc.on.clipboard", "lock.doc") drawn as a template in the bar's colour;
    // the description is for assistive technology. An unknown symbol leaves the icon blank.
    virtual void setImage(const std::string& symbolName,
                          const std::string& accessibilityDescription) = 0;
    // Text beside the icon; empty for none. The item widens to fit it. A tray has no room for
    // it and shows the tooltip instead.
    virtual void setTitle(const std::string& title) = 0;
    // What the icon says when the pointer rests on it.
    virtual void setToolTip(const std::string& toolTip) = 0;
    // Pops the menu up at the icon. The chosen item's action runs on the main thread, during or
    // after this call (a backend may run the menu modally); the menu is attached only while shown.
    virtual void popUpMenu(const Menu& menu) = 0;
    // The icon's rectangle in screen coordinates; none while the icon is not placed on a screen.
    virtual std::optional<Rect> iconFrame() const = 0;
    // A notification from the icon, which goes away by itself: what the user must know about
    // something that happened without their asking. Where the desktop shows no notifications,
    // the backend writes title and body as one line to standard error instead.
    virtual void showMessage(const std::string& title, const std::string& body) = 0;

    Signal<MouseButton> clicked;
};

}  // namespace kelvaro
