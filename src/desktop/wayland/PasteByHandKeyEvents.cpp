#include "desktop/wayland/PasteByHandKeyEvents.h"

#include "desktop/wayland/AdapterChoice.h"
#include "desktop/wayland/DesktopNotification.h"

namespace kelvaro::wayland {

bool PasteByHandKeyEvents::postKeyEvent(const KeyEvent& event, KeyDirection direction) {
    const ModifierFlags chord = event.modifiers & (modifier::command | modifier::control);
    if (direction == KeyDirection::down && event.keyCode == keycode::v &&
        chord == modifier::command) {
        tellUser(kPressToPasteNotice);
    }
    return false;
}

}  // namespace kelvaro::wayland
