#include "desktop/app/QtApplication.h"

#include <QApplication>
#include <QWidget>

namespace kelvaro {

void QtApplication::activateIgnoringOtherApps() {
    // X11 knows windows, not applications: the application comes forward through the window
    // that has, or last had, the keyboard.
    if (QWidget* window = QApplication::activeWindow()) {
        window->raise();
        window->activateWindow();
    }
}

void QtApplication::terminate() {
    QCoreApplication::quit();
}

}  // namespace kelvaro
