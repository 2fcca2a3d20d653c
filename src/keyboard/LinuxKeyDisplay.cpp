#include "keyboard/KeyDisplay.h"

namespace kelvaro {

// The Linux build names keys the Linux way; a macOS build compiles its own file in this one's
// place.
const KeyDisplayTable& platformKeyDisplay() {
    return linuxKeyDisplay();
}

}  // namespace kelvaro
