// Stands in for the tray application while the build has no X11 desktop backend: it says so
// and fails, so that no start looks like a success.
#include <iostream>

#include "app/CommandLine.h"
#include "app/TrayApplication.h"

namespace kelvaro {

int runTrayApplication(int, char**, InstanceLock, int) {
    std::cerr << "kelvaro: this build has no X11 desktop backend yet; the commands work "
                 "(kelvaro --help)\n";
    return kExitFailure;
}

}  // namespace kelvaro
