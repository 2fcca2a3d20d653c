// Answering one request for a selection a test client owns: the reply event, what is written
// for it, and the reply sent.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string_view>
#include <vector>

// The reply to request, naming the property the answer goes to (the one asked for, or the
// target itself for an old client); set its property to None to refuse.
inline XSelectionEvent replyTo(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property ? request.property : request.target;
    return reply;
}

inline void writeAtoms(const XSelectionEvent& reply, const std::vector<Atom>& atoms) {
    XChangeProperty(reply.display, reply.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()),
                    static_cast<int>(atoms.size()));
}

inline void writeBytes(const XSelectionEvent& reply, Atom type, std::string_view bytes) {
    XChangeProperty(reply.display, reply.requestor, reply.property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
}

inline void sendReply(XSelectionEvent reply) {
    XSendEvent(reply.display, reply.requestor, False, NoEventMask,
               reinterpret_cast<XEvent*>(&reply));
    XFlush(reply.display);
}
