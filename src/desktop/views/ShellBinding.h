#pragma once

#include <QIcon>
#include <string>

#include "desktop/views/QtWindows.h"

namespace kelvaro {

class AppDelegate;

// Where the views meet the application shell.

// The windows' content from the running delegate, read through `delegate`, which the composition
// root sets once the delegate exists (the windows are made before it, as a port it is given).
WindowContents delegateWindowContents(AppDelegate* const& delegate);

// The status item's image for one of the shell's status symbols: the application's own tray
// drawings for the two it shows, the symbol table's icon for any other.
QIcon statusItemIcon(const std::string& symbolName);

}  // namespace kelvaro
