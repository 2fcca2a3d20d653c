#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/KeyEvent.h"

namespace kelvaro {

// What the shortcut settings ask of the application shell, which owns the global shortcut and
// its names. The shell implements it over its hotkey manager (the preferences cannot depend on
// the shell, which builds the preferences window). Main thread only.
class ShortcutHost {
public:
    virtual ~ShortcutHost() = default;

    // Whether the running application's delegate exists; before it does, nothing can be
    // registered and the recorder changes nothing.
    virtual bool canRegisterHotkeys() const = 0;
    // Releases the shortcut registered before, then registers this one; true when the system
    // accepted it.
    virtual bool registerHotkey(std::uint32_t keyCode, std::uint32_t carbonMask) = 0;
    // Stores the shortcut: key code, Carbon modifier mask and the key's label.
    virtual void saveHotkey(std::uint32_t keyCode, std::uint32_t carbonMask,
                            const std::string& label) = 0;

    // The name of a special key ("Space", "F5", "Home", the arrows), empty for the keys that type
    // a character.
    virtual std::string keyName(std::uint32_t keyCode) const = 0;
    // The Carbon mask of an event's modifiers: Command 256, Shift 512, Option 2048, Control 4096;
    // no other flag counts.
    virtual std::uint32_t carbonModifiers(ModifierFlags flags) const = 0;
    // A shortcut as the user sees it: ⌃ ⌥ ⇧ ⌘ as the mask has them, in that order, then the label.
    virtual std::string hotkeyDisplayString(std::uint32_t carbonMask,
                                            std::string_view label) const = 0;
};

}  // namespace kelvaro
