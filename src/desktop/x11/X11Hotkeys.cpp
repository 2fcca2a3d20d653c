#include "desktop/x11/X11Hotkeys.h"

// The XKB header names a member `explicit`, which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <QMetaObject>

#include <algorithm>

#include "desktop/x11/KeySymTable.h"

namespace kelvaro::x11 {

std::unique_ptr<X11Hotkeys> X11Hotkeys::create(const char* display) {
    std::unique_ptr<XConnection> x = XConnection::open(display);
    if (!x) return nullptr;
    return std::unique_ptr<X11Hotkeys>(new X11Hotkeys(std::move(x)));
}

X11Hotkeys::X11Hotkeys(std::unique_ptr<XConnection> x)
    : m_x(std::move(x)),
      m_keyboard(*m_x),
      m_notifier(std::make_unique<QSocketNotifier>(m_x->fileDescriptor(), QSocketNotifier::Read)) {
    // With detectable auto-repeat a held key sends presses without releases between them, so a
    // press of a shortcut that is still held is a repeat.
    Reply<xcb_xkb_use_extension_reply_t> xkb(
        xcb_xkb_use_extension_reply(m_x->get(), xcb_xkb_use_extension(m_x->get(), 1, 0), nullptr));
    if (xkb && xkb->supported) {
        Reply<xcb_xkb_per_client_flags_reply_t> flags(xcb_xkb_per_client_flags_reply(
            m_x->get(),
            xcb_xkb_per_client_flags(m_x->get(), XCB_XKB_ID_USE_CORE_KBD,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                                     XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
            nullptr));
    }
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { dispatch(); });
}

X11Hotkeys::~X11Hotkeys() {
    for (Registration& registration : m_registrations) ungrab(registration);
    m_x->flush();
}

std::vector<std::uint16_t> X11Hotkeys::lockVariants() const {
    std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (const std::uint16_t numLock = m_keyboard.numLockBit()) {
        variants.push_back(numLock);
        variants.push_back(static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

bool X11Hotkeys::grab(Registration& registration) {
    registration.grabbed = false;
    const std::optional<std::uint32_t> keySym =
        keySymForKeyCode(static_cast<KeyCode>(registration.keyCode));
    if (!keySym) return false;
    const std::optional<xcb_keycode_t> key = m_keyboard.keyCodeOf(*keySym);
    const std::optional<std::uint16_t> state =
        m_keyboard.stateFor(flagsForCarbonMask(registration.carbonMask));
    if (!key || !state) return false;
    registration.xKey = *key;
    registration.xState = *state;
    std::vector<xcb_void_cookie_t> cookies;
    for (const std::uint16_t variant : lockVariants()) {
        cookies.push_back(xcb_grab_key_checked(m_x->get(), 1, m_x->root(),
                                               static_cast<std::uint16_t>(*state | variant), *key,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies) refused = m_x->failed(cookie) || refused;
    if (refused) {
        // Ungrabbing a combination this client does not hold leaves other clients' grabs alone.
        registration.grabbed = true;
        ungrab(registration);
        return false;
    }
    registration.grabbed = true;
    return true;
}

void X11Hotkeys::ungrab(Registration& registration) {
    if (!registration.grabbed) return;
    for (const std::uint16_t variant : lockVariants()) {
        xcb_ungrab_key(m_x->get(), registration.xKey, m_x->root(),
                       static_cast<std::uint16_t>(registration.xState | variant));
    }
    registration.grabbed = false;
    registration.held = false;
}

HotkeyAnswer X11Hotkeys::registerHotkey(HotkeyId id, std::uint32_t keyCode,
                                        std::uint32_t carbonMask) {
    unregisterHotkey(id);
    Registration registration{id, keyCode, carbonMask};
    const bool accepted = grab(registration);
    m_x->flush();
    if (accepted) m_registrations.push_back(registration);
    // Waiting for the grabs' answers may have queued events the socket no longer shows.
    QMetaObject::invokeMethod(
        m_notifier.get(), [this] { dispatch(); }, Qt::QueuedConnection);
    return accepted ? HotkeyAnswer::granted : HotkeyAnswer::refused;
}

void X11Hotkeys::unregisterHotkey(HotkeyId id) {
    const auto found = std::find_if(m_registrations.begin(), m_registrations.end(),
                                    [&](const Registration& r) { return r.id == id; });
    if (found == m_registrations.end()) return;
    ungrab(*found);
    m_registrations.erase(found);
    m_x->flush();
}

void X11Hotkeys::dispatch() {
    std::vector<HotkeyId> presses;
    while (Event event{xcb_poll_for_event(m_x->get())}) {
        if (m_keyboard.handleMappingNotify(event.get())) {
            // The keys that type the symbols may have moved: grab them again.
            for (Registration& registration : m_registrations) {
                ungrab(registration);
                grab(registration);
            }
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) continue;
        const auto& key = *reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        const auto state = static_cast<std::uint16_t>(key.state & 0xff & ~m_keyboard.lockBits());
        for (Registration& registration : m_registrations) {
            if (!registration.grabbed || registration.xKey != key.detail) continue;
            if (type == XCB_KEY_RELEASE) {
                registration.held = false;
            } else if (registration.xState == state) {
                // Repeats follow each other well within a second; a press long after the last
                // one is a new press even if its release went astray.
                const bool repeat = registration.held && key.time - registration.lastPress < 1000;
                registration.held = true;
                registration.lastPress = key.time;
                if (!repeat) presses.push_back(registration.id);
            }
        }
    }
    // A connection the server closed reads as always ready: stop listening to it.
    if (m_x->hasError()) m_notifier->setEnabled(false);
    m_x->flush();
    // Emitted once the queue is read, so that a slot that registers again finds it consistent.
    for (const HotkeyId& id : presses) pressed.emit(id);
}

}  // namespace kelvaro::x11
