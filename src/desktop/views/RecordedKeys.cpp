#include "desktop/views/RecordedKeys.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xkbcommon/xkbcommon.h>

#include <QGuiApplication>
#include <array>
#include <memory>

#include "desktop/views/QtKeys.h"
#include "desktop/x11/KeySymTable.h"

namespace kelvaro {
namespace {

// The symbol the X key types in the keyboard's first column: without Shift, without Num Lock.
// 0 off X11 (the offscreen platform of the tests) or for a key without symbols.
std::uint32_t ownKeySym(const QKeyEvent& event) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || event.nativeScanCode() == 0 || event.nativeScanCode() > 255) {
        return 0;
    }
    // Read afresh for each key: a recording sees few keys, and the layout may have changed.
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(x11->connection()), &xcb_key_symbols_free);
    if (!symbols) return 0;
    return xcb_key_symbols_get_keysym(symbols.get(),
                                      static_cast<xcb_keycode_t>(event.nativeScanCode()), 0);
}

// X's modifier symbols: Shift, Control, Caps/Shift Lock, Meta, Alt, Super, Hyper, the ISO level
// and group shifts, Mode_switch and Num_Lock.
bool isModifierKeySym(std::uint32_t keySym) {
    return (keySym >= 0xffe1 && keySym <= 0xffee) || (keySym >= 0xfe01 && keySym <= 0xfe13) ||
           keySym == 0xff7e || keySym == 0xff7f;
}

bool isModifierQtKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

std::string keySymName(std::uint32_t keySym) {
    std::array<char, 64> name{};
    const int length = xkb_keysym_get_name(keySym, name.data(), name.size());
    return length > 0 ? std::string(name.data()) : std::string();
}

}  // namespace

RecordedKey recordedKey(const QKeyEvent& event) {
    RecordedKey result;
    const std::uint32_t own = ownKeySym(event);
    if (isModifierQtKey(event.key()) || isModifierKeySym(own)) {
        result.kind = RecordedKey::Kind::modifierAlone;
        return result;
    }
    // Off X11 the Qt key stands in for the symbol.
    std::optional<KeyEvent> neutral = neutralKeyEvent(event);
    const std::optional<KeyCode> code =
        own != 0 ? x11::recordedKeyCode(own)
                 : (neutral ? std::optional(neutral->keyCode) : std::nullopt);
    if (!code) {
        result.kind = RecordedKey::Kind::unknown;
        return result;
    }
    result.kind = RecordedKey::Kind::key;
    result.event.keyCode = *code;
    result.event.modifiers = modifierFlags(event.modifiers());
    if (neutral) result.event.characters = neutral->characters;
    if (keycode::isNative(*code)) {
        result.event.characters = x11::charactersOfKeySym(own);
        result.event.nativeName = keySymName(own);
    }
    return result;
}

}  // namespace kelvaro
