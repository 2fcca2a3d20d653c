// A clipboard owner for the end-to-end tests, doing what xclip cannot:
//   clipboard_owner --hang              takes the clipboard and never answers a request for it
//   clipboard_owner --password TEXT     offers TEXT marked with the password-manager hint
//   clipboard_owner --slow MS TEXT      offers TEXT, answering every request MS milliseconds late
//   clipboard_owner --save-on-exit TEXT offers TEXT; at a line on standard input it quits as Qt and
//                                       GTK applications do, asking the clipboard manager to keep
//                                       its clipboard; prints "handed over" or "not handed over"
//   clipboard_owner --manager           a clipboard manager that keeps the text of an owner
//                                       asking it to; prints "kept TEXT"
//   clipboard_owner --stalled-incr      offers text, announces a transfer of 1 GiB in chunks and
//                                       never sends one
//   clipboard_owner --files COUNT       offers COUNT file URLs (text/uri-list) in one copy
// Prints "ready" once it owns its selection, and "served TARGET" for every request it answers;
// ends when it loses the clipboard or is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "selection_reply.h"

namespace {

Display* display;
Window window;
Atom clipboard, manager, targets, saveTargets, utf8, plain, hint, incoming, incr, uriList;
bool stalledIncr = false;
std::string files;  // the uri-list offered, if any

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void answer(const XSelectionRequestEvent& request, const std::string& text, bool password) {
    XSelectionEvent reply = replyTo(request);
    if (request.target == targets) {
        std::vector<Atom> offered{targets, utf8, XA_STRING, plain};
        if (password) offered.push_back(hint);
        if (!files.empty()) offered.push_back(uriList);
        writeAtoms(reply, offered);
    } else if (request.target == uriList && !files.empty()) {
        writeBytes(reply, uriList, files);
    } else if (stalledIncr && (request.target == utf8 || request.target == plain)) {
        // The size announced; no chunk ever follows.
        const long size = 1L << 30;
        XChangeProperty(display, request.requestor, reply.property, incr, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
    } else if (request.target == utf8 || request.target == XA_STRING || request.target == plain) {
        writeBytes(reply, request.target, text);
    } else if (request.target == hint && password) {
        writeBytes(reply, request.target, "secret");
    } else {
        reply.property = None;
    }
    sendReply(reply);
    char* name = XGetAtomName(display, request.target);
    say(std::string("served ") + (name ? name : "?"));
    if (name) XFree(name);
}

bool take(Atom selection) {
    XSetSelectionOwner(display, selection, window, CurrentTime);
    return XGetSelectionOwner(display, selection) == window;
}

// Reads CLIPBOARD as UTF8_STRING, answering nothing meanwhile (the owner is another client).
std::string readClipboard() {
    XConvertSelection(display, clipboard, utf8, incoming, window, CurrentTime);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionNotify || event.xselection.selection != clipboard) continue;
        if (event.xselection.property == None) return {};
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, incoming, 0, 1 << 24, True, AnyPropertyType, &type,
                           &format, &items, &after, &data);
        std::string text(data ? reinterpret_cast<char*>(data) : "", items);
        if (data) XFree(data);
        return text;
    }
}

int runManager() {
    if (!take(manager)) return 1;
    say("ready");
    std::string kept;
    bool owning = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear && event.xselectionclear.selection == clipboard) {
            owning = false;
            continue;
        }
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent request = event.xselectionrequest;
        if (request.selection == clipboard && owning) {
            answer(request, kept, false);
            continue;
        }
        if (request.selection != manager || request.target != saveTargets) continue;
        kept = readClipboard();
        owning = take(clipboard);
        XSelectionEvent reply = replyTo(request);
        reply.property = request.property;
        sendReply(reply);
        say("kept " + kept);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto is = [&](const char* option, int arguments) {
        return argc == arguments + 2 && std::strcmp(argv[1], option) == 0;
    };
    if (!is("--hang", 0) && !is("--password", 1) && !is("--slow", 2) && !is("--save-on-exit", 1) &&
        !is("--manager", 0) && !is("--stalled-incr", 0) && !is("--files", 1)) {
        std::fprintf(stderr,
                     "usage: clipboard_owner --hang | --password TEXT | --slow MS TEXT | "
                     "--save-on-exit TEXT | --manager | --stalled-incr | --files COUNT\n");
        return 2;
    }
    const bool hang = is("--hang", 0);
    const bool password = is("--password", 1);
    const bool saveOnExit = is("--save-on-exit", 1);
    const useconds_t delay =
        is("--slow", 2) ? static_cast<useconds_t>(std::atoi(argv[2])) * 1000 : 0;
    std::string text = argc > 2 ? argv[argc - 1] : "";
    stalledIncr = is("--stalled-incr", 0);
    if (is("--files", 1)) {
        const int count = std::atoi(argv[2]);
        text.clear();
        for (int i = 0; i < count; ++i) {
            files += "file:///tmp/copied/file" + std::to_string(i) + "\r\n";
            text += "/tmp/copied/file" + std::to_string(i) + "\n";
        }
    }

    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    clipboard = XInternAtom(display, "CLIPBOARD", False);
    manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
    targets = XInternAtom(display, "TARGETS", False);
    saveTargets = XInternAtom(display, "SAVE_TARGETS", False);
    utf8 = XInternAtom(display, "UTF8_STRING", False);
    plain = XInternAtom(display, "text/plain;charset=utf-8", False);
    hint = XInternAtom(display, "x-kde-passwordManagerHint", False);
    incoming = XInternAtom(display, "CLIPBOARD_OWNER_INCOMING", False);
    incr = XInternAtom(display, "INCR", False);
    uriList = XInternAtom(display, "text/uri-list", False);
    if (is("--manager", 0)) return runManager();
    if (!take(clipboard)) {
        std::fprintf(stderr, "clipboard_owner: cannot take the clipboard\n");
        return 1;
    }
    XFlush(display);
    say("ready");

    if (hang) {
        for (;;) pause();  // requests pile up unanswered
    }
    bool quitting = false;
    for (;;) {
        if (saveOnExit && !quitting && !XPending(display)) {
            pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {0, POLLIN, 0}};
            poll(fds, 2, -1);
            if (fds[1].revents) {
                // Quitting: the manager is asked to keep the clipboard, and served meanwhile.
                quitting = true;
                if (XGetSelectionOwner(display, manager) == None) {
                    say("not handed over");
                    return 0;
                }
                XConvertSelection(display, manager, saveTargets, None, window, CurrentTime);
                XFlush(display);
            }
            if (!XPending(display)) continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionNotify && event.xselection.selection == manager) {
            say(event.xselection.property != None ? "handed over" : "not handed over");
            return 0;
        }
        if (event.type == SelectionClear) {
            if (!quitting) return 0;
            continue;
        }
        if (event.type != SelectionRequest) continue;
        if (delay) usleep(delay);
        answer(event.xselectionrequest, text, password);
    }
}
