#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvaro::x11 {

// Replies and events of xcb are malloc'ed and freed by the receiver.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;
using Event = Reply<xcb_generic_event_t>;

// One connection to the X server, used by one thread only. Every part of the backend that waits
// on events has a connection of its own, so a slow peer on one never holds up another.
class XConnection {
public:
    // The display named by `display`, else $DISPLAY. Null when there is none to connect to.
    static std::unique_ptr<XConnection> open(const char* display = nullptr);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_screen_t* screen() const { return m_screen; }
    xcb_window_t root() const { return m_screen->root; }
    int fileDescriptor() const { return xcb_get_file_descriptor(m_connection); }
    bool hasError() const { return xcb_connection_has_error(m_connection) != 0; }
    void flush() const { xcb_flush(m_connection); }

    // The atom of a name, interned once per connection.
    xcb_atom_t atom(std::string_view name);
    // Interns several names with one round trip.
    void internAll(std::initializer_list<std::string_view> names);
    std::string atomName(xcb_atom_t atom);

    // A property's whole value and type; absent when the window has no such property (or is
    // gone). A property larger than one reply is read in pieces; one larger than limit bytes is
    // not read at all and comes back tooLarge, with no bytes.
    struct Property {
        xcb_atom_t type = XCB_ATOM_NONE;
        std::uint8_t format = 0;
        std::string bytes;
        bool tooLarge = false;
    };
    std::optional<Property> property(xcb_window_t window, xcb_atom_t name, bool remove = false,
                                     std::size_t limit = SIZE_MAX);
    // The first bytes of a property, at most `bytes` of them, with one request whatever the
    // property's size; tooLarge tells that more follow.
    std::optional<Property> propertyStart(xcb_window_t window, xcb_atom_t name, std::size_t bytes);
    std::vector<std::uint32_t> property32(xcb_window_t window, xcb_atom_t name);
    // The first 32-bit item of a window-valued property (_NET_ACTIVE_WINDOW), or 0.
    xcb_window_t windowProperty(xcb_window_t window, xcb_atom_t name);

    // An unmapped input-only child of the root: a requestor and owner for selections, a target
    // for client messages. Destroyed with the connection.
    xcb_window_t createHiddenWindow(std::uint32_t eventMask);

    // Waits for the reply of a request that returns none and tells whether it failed.
    bool failed(xcb_void_cookie_t cookie);
    std::optional<std::uint8_t> errorCode(xcb_void_cookie_t cookie);

    // Largest request the server takes, in bytes.
    std::size_t maximumRequestBytes() const;

private:
    XConnection(xcb_connection_t* connection, xcb_screen_t* screen);

    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen;
    std::unordered_map<std::string, xcb_atom_t> m_atoms;
};

}  // namespace kelvaro::x11
