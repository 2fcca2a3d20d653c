#include "desktop/x11/XConnection.h"

#include <algorithm>
#include <cstring>

namespace kelvaro::x11 {

std::unique_ptr<XConnection> XConnection::open(const char* display) {
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(display, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection) xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<XConnection>(new XConnection(connection, it.data));
}

XConnection::XConnection(xcb_connection_t* connection, xcb_screen_t* screen)
    : m_connection(connection), m_screen(screen) {}

XConnection::~XConnection() {
    xcb_disconnect(m_connection);
}

xcb_atom_t XConnection::atom(std::string_view name) {
    auto found = m_atoms.find(std::string(name));
    if (found != m_atoms.end()) return found->second;
    internAll({name});
    found = m_atoms.find(std::string(name));
    return found != m_atoms.end() ? found->second : xcb_atom_t{XCB_ATOM_NONE};
}

void XConnection::internAll(std::initializer_list<std::string_view> names) {
    std::vector<std::pair<std::string, xcb_intern_atom_cookie_t>> pending;
    for (std::string_view name : names) {
        if (m_atoms.contains(std::string(name))) continue;
        pending.emplace_back(
            std::string(name),
            xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.data()));
    }
    for (auto& [name, cookie] : pending) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, cookie, nullptr));
        if (reply) m_atoms.emplace(name, reply->atom);
    }
}

std::string XConnection::atomName(xcb_atom_t atom) {
    Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr));
    if (!reply) return {};
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

std::optional<XConnection::Property> XConnection::property(xcb_window_t window, xcb_atom_t name,
                                                           bool remove, std::size_t limit) {
    // Pieces of 4 MB keep each reply well within what the server sends at once.
    constexpr std::uint32_t kPieceUnits = 1u << 20;
    Property result;
    std::uint32_t offset = 0;
    for (;;) {
        Reply<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, window, name,
                                                    XCB_GET_PROPERTY_TYPE_ANY, offset, kPieceUnits),
                                   nullptr));
        if (!reply) return std::nullopt;
        if (reply->type == XCB_ATOM_NONE) return std::nullopt;
        result.type = reply->type;
        result.format = reply->format;
        const int length = xcb_get_property_value_length(reply.get());
        if (offset == 0 &&
            std::size_t{reply->bytes_after} + static_cast<std::size_t>(length) > limit) {
            // Told by the first reply, before the rest is fetched.
            if (remove) xcb_delete_property(m_connection, window, name);
            result.tooLarge = true;
            return result;
        }
        if (length > 0) {
            result.bytes.append(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                static_cast<std::size_t>(length));
        }
        if (reply->bytes_after == 0) break;
        offset += static_cast<std::uint32_t>(length) / 4;
    }
    if (remove) xcb_delete_property(m_connection, window, name);
    return result;
}

std::optional<XConnection::Property> XConnection::propertyStart(xcb_window_t window,
                                                                xcb_atom_t name,
                                                                std::size_t bytes) {
    const auto units = static_cast<std::uint32_t>((bytes + 3) / 4);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, units),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) return std::nullopt;
    Property result;
    result.type = reply->type;
    result.format = reply->format;
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    result.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        std::min(length, bytes));
    result.tooLarge = reply->bytes_after > 0 || length > bytes;
    return result;
}

std::vector<std::uint32_t> XConnection::property32(xcb_window_t window, xcb_atom_t name) {
    std::vector<std::uint32_t> values;
    const std::optional<Property> p = property(window, name);
    if (!p || p->format != 32) return values;
    // Items of format 32 come in the client's own byte order.
    values.resize(p->bytes.size() / 4);
    std::memcpy(values.data(), p->bytes.data(), values.size() * 4);
    return values;
}

xcb_window_t XConnection::windowProperty(xcb_window_t window, xcb_atom_t name) {
    const std::vector<std::uint32_t> values = property32(window, name);
    return values.empty() ? xcb_window_t{XCB_WINDOW_NONE} : values.front();
}

xcb_window_t XConnection::createHiddenWindow(std::uint32_t eventMask) {
    const xcb_window_t window = xcb_generate_id(m_connection);
    const std::uint32_t values[] = {eventMask};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, values);
    return window;
}

bool XConnection::failed(xcb_void_cookie_t cookie) {
    return errorCode(cookie).has_value();
}

std::optional<std::uint8_t> XConnection::errorCode(xcb_void_cookie_t cookie) {
    Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
    if (!error) return std::nullopt;
    return error->error_code;
}

std::size_t XConnection::maximumRequestBytes() const {
    return static_cast<std::size_t>(xcb_get_maximum_request_length(m_connection)) * 4;
}

}  // namespace kelvaro::x11
