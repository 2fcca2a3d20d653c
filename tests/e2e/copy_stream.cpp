// A stream of copies for the end-to-end tests: copy_stream COUNT PREFIX copies "PREFIX0",
// "PREFIX1", ... one after the other, each from a window of its own that owns the clipboard
// until its text has been read once, so that the next copy follows as soon as the reader has
// what it needs and no copy vanishes before anyone could read it. A copy nobody reads within
// five seconds is given up ("unread N" on standard error). Prints "done" at the end.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "selection_reply.h"

namespace {

constexpr int kUnreadTimeoutMs = 5000;

// Serves the clipboard from window until its text has been served once; false on a timeout.
bool serveUntilRead(Display* display, Window window, const std::string& text) {
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom plain = XInternAtom(display, "text/plain;charset=utf-8", False);
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display) == 0) {
            if (poll(&fd, 1, kUnreadTimeoutMs) == 0) return false;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear) return false;
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply = replyTo(request);
        const bool isText =
            request.target == utf8 || request.target == XA_STRING || request.target == plain;
        if (request.target == targets) {
            writeAtoms(reply, {targets, utf8, XA_STRING, plain});
        } else if (isText) {
            writeBytes(reply, request.target, text);
        } else {
            reply.property = None;
        }
        sendReply(reply);
        if (isText) return true;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: copy_stream COUNT PREFIX\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "copy_stream: cannot open the display\n");
        return 1;
    }
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    // Each window is destroyed only once the next one owns the clipboard, as an application
    // that copies again and again keeps its window: no copy's owner goes away while it owns it.
    Window previous = None;
    for (int i = 0; i < count; ++i) {
        const Window window =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        if (XGetSelectionOwner(display, clipboard) != window) {
            std::fprintf(stderr, "copy_stream: cannot take the clipboard\n");
            return 1;
        }
        if (previous != None) XDestroyWindow(display, previous);
        previous = window;
        if (!serveUntilRead(display, window, argv[2] + std::to_string(i)))
            std::fprintf(stderr, "unread %d\n", i);
    }
    XSync(display, False);
    std::printf("done\n");
    return 0;
}
