// A clipboard owner for the end-to-end tests, doing what xclip cannot:
//   clipboard_owner --hang             takes the clipboard and never answers a request for it
//   clipboard_owner --password TEXT    offers TEXT marked with the password-manager hint
//   clipboard_owner --slow MS TEXT     offers TEXT, answering every request MS milliseconds late
// Prints "ready" once it owns the clipboard, and "served TARGET" for every request it answers;
// ends when it loses the clipboard or is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const auto is = [&](const char* option, int arguments) {
        return argc == arguments + 2 && std::strcmp(argv[1], option) == 0;
    };
    if (!is("--hang", 0) && !is("--password", 1) && !is("--slow", 2)) {
        std::fprintf(stderr, "usage: clipboard_owner --hang | --password TEXT | --slow MS TEXT\n");
        return 2;
    }
    const bool hang = is("--hang", 0);
    const bool password = is("--password", 1);
    const useconds_t delay = is("--slow", 2) ? static_cast<useconds_t>(std::atoi(argv[2])) * 1000 : 0;
    const std::string text = hang ? "" : argv[argc - 1];

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom plain = XInternAtom(display, "text/plain;charset=utf-8", False);
    const Atom hint = XInternAtom(display, "x-kde-passwordManagerHint", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window) {
        std::fprintf(stderr, "clipboard_owner: cannot take the clipboard\n");
        return 1;
    }
    XFlush(display);
    std::printf("ready\n");
    std::fflush(stdout);

    if (hang) {
        for (;;) pause();  // requests pile up unanswered
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear) return 0;
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (delay) usleep(delay);
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = request.display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = request.property ? request.property : request.target;
        if (request.target == targets) {
            std::vector<Atom> offered{targets, utf8, XA_STRING, plain};
            if (password) offered.push_back(hint);
            XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32,
                            PropModeReplace, reinterpret_cast<unsigned char*>(offered.data()),
                            static_cast<int>(offered.size()));
        } else if (request.target == utf8 || request.target == XA_STRING ||
                   request.target == plain) {
            XChangeProperty(display, request.requestor, reply.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        } else if (request.target == hint) {
            const char secret[] = "secret";
            XChangeProperty(display, request.requestor, reply.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(secret), 6);
        } else {
            reply.property = None;
        }
        XSendEvent(display, request.requestor, False, NoEventMask,
                   reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
        char* name = XGetAtomName(display, request.target);
        std::printf("served %s\n", name ? name : "?");
        std::fflush(stdout);
        if (name) XFree(name);
    }
}
