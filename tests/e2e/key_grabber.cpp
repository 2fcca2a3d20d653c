// Holds Super+Space on the root window as a desktop's shortcut daemon would, so that the
// application finds its default shortcut taken at start. Prints "grabbed" once the server granted
// every lock variant, then waits to be killed.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdio>
#include <initializer_list>

namespace {
bool g_refused = false;
int recordRefusal(Display*, XErrorEvent*) {
    g_refused = true;
    return 0;
}
}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSetErrorHandler(recordRefusal);
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    for (const unsigned locks :
         {0u, unsigned{LockMask}, unsigned{Mod2Mask}, unsigned{LockMask | Mod2Mask}}) {
        XGrabKey(display, space, Mod4Mask | locks, DefaultRootWindow(display), True, GrabModeAsync,
                 GrabModeAsync);
    }
    XSync(display, False);
    if (g_refused) return 2;
    std::puts("grabbed");
    std::fflush(stdout);
    for (;;) pause();
}
