#pragma once

#include <string_view>

namespace kelvaro {

// Short system sounds, named as the application's sound settings name them ("Tink", "Pop", ...).
// One sound plays at a time through the port: starting a sound releases the one started before.
// A name the port cannot resolve, or a system without sound, plays nothing and is no error.
class Sounds {
public:
    virtual ~Sounds() = default;

    // Starts the named sound and returns at once; false when nothing plays.
    virtual bool play(std::string_view name) = 0;
    // The system's alert beep (a refused key in the shortcut recorder).
    virtual void beep() = 0;
};

}  // namespace kelvaro
