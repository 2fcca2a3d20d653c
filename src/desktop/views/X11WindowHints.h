#pragma once

class QWidget;

namespace kelvaro {

// Asks the X11 window manager to keep a floating window on every workspace, out of the task bar,
// the pager and the window switcher, above normal windows. Qt's own window flags cover the frame
// and the stacking; these states it has no flag for. Does nothing on other platforms.
void applyFloatingWindowHints(QWidget& window);

// Shows the window's title exactly as set: Qt appends the application's display name to every
// title it hands the window manager ("Kelvaro Settings — Kelvaro"). Call after the window exists.
void applyExactWindowTitle(QWidget& window);

}  // namespace kelvaro
