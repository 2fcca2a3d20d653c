// A clipboard owner for tests: takes CLIPBOARD (and, with --primary, PRIMARY) and offers the
// given targets, the way another application's copy would.
//
//   kelvaro_test_clipboard_owner [--never-answer] [--class INSTANCE.CLASS] [--window]
//                                [--primary] TARGET=VALUE...
//
// --never-answer takes the selection and then ignores every request, like a hung application.
// --window maps a window with the given class (for the frontmost application). It prints
// "ready" on standard output once it owns the selection, and exits when another client takes
// the selection or when it is terminated.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "desktop/x11/XConnection.h"

using kelvaro::x11::Event;
using kelvaro::x11::XConnection;

int main(int argc, char** argv) {
    bool neverAnswer = false;
    bool primary = false;
    bool mapWindow = false;
    std::string instance = "testowner", windowClass = "TestOwner";
    std::vector<std::pair<std::string, std::string>> offers;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--never-answer") {
            neverAnswer = true;
        } else if (arg == "--primary") {
            primary = true;
        } else if (arg == "--window") {
            mapWindow = true;
        } else if (arg == "--class" && i + 1 < argc) {
            const std::string value = argv[++i];
            const auto dot = value.find('.');
            instance = value.substr(0, dot);
            windowClass = dot == std::string::npos ? value : value.substr(dot + 1);
        } else if (const auto eq = arg.find('='); eq != std::string::npos) {
            offers.emplace_back(arg.substr(0, eq), arg.substr(eq + 1));
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    std::unique_ptr<XConnection> x = XConnection::open();
    if (!x) return 1;
    const xcb_window_t window = xcb_generate_id(x->get());
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(x->get(), XCB_COPY_FROM_PARENT, window, x->root(), 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &mask);
    std::string wmClass = instance + '\0' + windowClass + '\0';
    xcb_change_property(x->get(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING,
                        8, static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
    if (mapWindow) xcb_map_window(x->get(), window);

    std::map<xcb_atom_t, std::string> values;
    std::vector<xcb_atom_t> targets{x->atom("TARGETS")};
    for (const auto& [name, value] : offers) {
        values[x->atom(name)] = value;
        targets.push_back(x->atom(name));
    }
    // A timestamp for the ownership, as owners must not use CurrentTime.
    xcb_change_property(x->get(), XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    x->flush();
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    while (Event event{xcb_wait_for_event(x->get())}) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            time = reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
            break;
        }
    }
    const xcb_atom_t clipboard = x->atom("CLIPBOARD");
    xcb_set_selection_owner(x->get(), window, clipboard, time);
    if (primary) xcb_set_selection_owner(x->get(), window, XCB_ATOM_PRIMARY, time);
    x->flush();
    std::printf("ready\n");
    std::fflush(stdout);

    while (Event event{xcb_wait_for_event(x->get())}) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_CLEAR) {
            if (reinterpret_cast<xcb_selection_clear_event_t*>(event.get())->selection == clipboard)
                return 0;
            continue;
        }
        if (type != XCB_SELECTION_REQUEST || neverAnswer) continue;
        const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event.get());
        xcb_atom_t property = request.property ? request.property : request.target;
        if (request.target == targets.front()) {
            xcb_change_property(x->get(), XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(targets.size()),
                                targets.data());
        } else if (auto found = values.find(request.target); found != values.end()) {
            xcb_change_property(x->get(), XCB_PROP_MODE_REPLACE, request.requestor, property,
                                request.target, 8, static_cast<std::uint32_t>(found->second.size()),
                                found->second.data());
        } else {
            property = XCB_ATOM_NONE;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = property;
        char buffer[32] = {};
        std::memcpy(buffer, &notify, sizeof notify);
        xcb_send_event(x->get(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, buffer);
        x->flush();
    }
    return 0;
}
