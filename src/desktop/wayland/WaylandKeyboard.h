#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/KeyEvent.h"

struct xkb_context;
struct xkb_keymap;

namespace kelvaro::wayland {

// A keymap, as text for the compositor and as the table from neutral key events to the keys
// that type them. A virtual keyboard sends keys by their evdev codes under this keymap, so the
// keymap must be the session's full one: a minimal one would leave other clients (XWayland among
// them) with modifiers they cannot read.
class WaylandKeyboard {
public:
    // The keys of one keystroke under the keymap, as evdev codes, and the modifier mask they
    // hold while the key is down.
    struct Chord {
        std::vector<std::uint32_t> modifierKeys;
        std::uint32_t key = 0;
        std::uint32_t modifierMask = 0;
        friend bool operator==(const Chord&, const Chord&) = default;
    };

    // Null when the text is no keymap xkbcommon can compile.
    static std::unique_ptr<WaylandKeyboard> fromText(const std::string& keymap);
    // The keymap xkbcommon builds from the session's defaults (XKB_DEFAULT_LAYOUT and the others,
    // else the system's): what compositors use when they are not told otherwise.
    static std::unique_ptr<WaylandKeyboard> fromDefaults();
    ~WaylandKeyboard();
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // The keymap in the text format (xkb_v1), NUL-terminated as the protocol wants it sent.
    const std::string& text() const { return m_text; }

    // The keys that type the event: its key and the modifiers it names. Absent when the keymap
    // has no key for one of them.
    std::optional<Chord> chordFor(const KeyEvent& event) const;
    // Shift+Insert, the paste chord of terminals.
    std::optional<Chord> shiftInsert() const;

private:
    WaylandKeyboard(xkb_context* context, xkb_keymap* keymap);
    static std::unique_ptr<WaylandKeyboard> adopt(xkb_context* context, xkb_keymap* keymap);
    // The evdev code of the key that types the symbol at the first level of the first layout.
    std::optional<std::uint32_t> keyOf(std::uint32_t keySym) const;
    std::optional<Chord> chord(std::uint32_t keySym, ModifierFlags modifiers) const;

    xkb_context* m_context;
    xkb_keymap* m_keymap;
    std::string m_text;
};

}  // namespace kelvaro::wayland
