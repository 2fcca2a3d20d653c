#include "desktop/wayland/WaylandKeyEvents.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>

#include "desktop/wayland/WaylandConnection.h"
#include "desktop/wayland/WaylandWorkspace.h"
#include "desktop/x11/X11KeyEvents.h"
#include "virtual-keyboard-unstable-v1-client.h"

namespace kelvaro::wayland {
namespace {

constexpr std::chrono::milliseconds kRetryInterval{10};

// The keymap the compositor gives the seat's keyboard, when the seat has one.
class SeatKeymap {
public:
    explicit SeatKeymap(WaylandConnection& wayland) {
        static const wl_seat_listener seatListener{&SeatKeymap::onCapabilities,
                                                   [](void*, wl_seat*, const char*) {}};
        // A second proxy for the seat, so that the listener is this object's alone.
        m_seat = static_cast<wl_seat*>(wayland.bind(wl_seat_interface, 1));
        if (!m_seat) return;
        wl_seat_add_listener(m_seat, &seatListener, this);
        wayland.roundtrip();                  // capabilities
        if (m_keyboard) wayland.roundtrip();  // keymap
    }
    ~SeatKeymap() {
        if (m_keyboard) wl_keyboard_destroy(m_keyboard);
        if (m_seat) wl_seat_destroy(m_seat);
    }
    const std::string& text() const { return m_text; }

private:
    static void onCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto* self = static_cast<SeatKeymap*>(data);
        if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) || self->m_keyboard) return;
        self->m_keyboard = wl_seat_get_keyboard(seat);
        static const wl_keyboard_listener listener{
            &SeatKeymap::onKeymap,
            [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
            [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
            [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
            [](void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t) {},
            [](void*, wl_keyboard*, std::int32_t, std::int32_t) {}};
        wl_keyboard_add_listener(self->m_keyboard, &listener, self);
    }
    static void onKeymap(void* data, wl_keyboard*, std::uint32_t format, int fd,
                         std::uint32_t size) {
        auto* self = static_cast<SeatKeymap*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped != MAP_FAILED) {
                const char* text = static_cast<const char*>(mapped);
                self->m_text.assign(text, ::strnlen(text, size));
                ::munmap(mapped, size);
            }
        }
        ::close(fd);
    }

    wl_seat* m_seat = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    std::string m_text;
};

// The keymap handed to the compositor through a sealed memory file.
bool sendKeymap(zwp_virtual_keyboard_v1* device, const std::string& text) {
    const int fd = ::memfd_create("kelvaro-keymap", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return false;
    bool written = true;
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        written = n > 0;
        if (written) done += static_cast<std::size_t>(n);
    }
    if (written) {
        zwp_virtual_keyboard_v1_keymap(device, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                       static_cast<std::uint32_t>(text.size()));
    }
    ::close(fd);
    return written;
}

std::uint32_t milliseconds() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

}  // namespace

std::unique_ptr<WaylandKeyEvents> WaylandKeyEvents::create(WaylandConnection& wayland,
                                                           wl_seat* seat,
                                                           WaylandWorkspace& workspace) {
    auto* manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wayland.bind(zwp_virtual_keyboard_manager_v1_interface, 1));
    if (!manager || !seat) return nullptr;
    std::unique_ptr<WaylandKeyboard> keyboard;
    {
        const SeatKeymap seatKeymap(wayland);
        if (!seatKeymap.text().empty()) keyboard = WaylandKeyboard::fromText(seatKeymap.text());
    }
    if (!keyboard) keyboard = WaylandKeyboard::fromDefaults();
    zwp_virtual_keyboard_v1* device =
        keyboard ? zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(manager, seat) : nullptr;
    zwp_virtual_keyboard_manager_v1_destroy(manager);
    if (!device) return nullptr;
    // A compositor that refuses virtual keyboards ends the connection with an error: the
    // roundtrip tells.
    if (!sendKeymap(device, keyboard->text()) || !wayland.roundtrip()) {
        zwp_virtual_keyboard_v1_destroy(device);
        return nullptr;
    }
    return std::unique_ptr<WaylandKeyEvents>(
        new WaylandKeyEvents(wayland, workspace, std::move(keyboard), device));
}

WaylandKeyEvents::WaylandKeyEvents(WaylandConnection& wayland, WaylandWorkspace& workspace,
                                   std::unique_ptr<WaylandKeyboard> keyboard,
                                   zwp_virtual_keyboard_v1* device)
    : m_wayland(wayland),
      m_workspace(workspace),
      m_keyboard(std::move(keyboard)),
      m_device(device) {
    m_retry.setInterval(kRetryInterval);
    QObject::connect(&m_retry, &QTimer::timeout, &m_retry, [this] { sendPending(); });
}

WaylandKeyEvents::~WaylandKeyEvents() {
    // Keys still down are let go, so that the seat keeps no modifier held.
    for (const auto& [code, chord] : m_down) {
        key(chord.key, false);
        for (std::uint32_t modifierKey : chord.modifierKeys) key(modifierKey, false);
    }
    zwp_virtual_keyboard_v1_modifiers(m_device, 0, 0, 0, 0);
    zwp_virtual_keyboard_v1_destroy(m_device);
    m_wayland.flush();
}

std::optional<WaylandKeyboard::Chord> WaylandKeyEvents::chordFor(const KeyEvent& event) const {
    const ModifierFlags chord = event.modifiers & (modifier::command | modifier::control |
                                                   modifier::option | modifier::shift);
    if (event.keyCode == keycode::v && chord == modifier::command) {
        const auto active = m_workspace.activeToplevel();
        if (active && x11::X11KeyEvents::isTerminal(active->second, active->second))
            return m_keyboard->shiftInsert();
    }
    return m_keyboard->chordFor(event);
}

bool WaylandKeyEvents::postKeyEvent(const KeyEvent& event, KeyDirection direction) {
    if (direction == KeyDirection::down && !m_keyboard->chordFor(event)) return false;
    if (m_pending.empty()) m_waitingSince = std::chrono::steady_clock::now();
    m_pending.push_back({event, direction});
    sendPending();
    return true;
}

bool WaylandKeyEvents::ready() const {
    if (m_workspace.activationCount() == m_activationsServed) return true;
    const auto active = m_workspace.activeToplevel();
    return active && active->first == m_workspace.lastActivated();
}

void WaylandKeyEvents::sendPending() {
    const bool timedOut = std::chrono::steady_clock::now() - m_waitingSince >= kReadyTimeout;
    if (!m_pending.empty() && !ready() && !timedOut) {
        if (!m_retry.isActive()) m_retry.start();
        return;
    }
    m_retry.stop();
    m_activationsServed = m_workspace.activationCount();
    while (!m_pending.empty()) {
        send(m_pending.front());
        m_pending.pop_front();
    }
    m_wayland.flush();
}

void WaylandKeyEvents::send(const Pending& pending) {
    if (pending.direction == KeyDirection::down) {
        const auto chord = chordFor(pending.event);
        if (!chord) return;
        for (std::uint32_t modifierKey : chord->modifierKeys) key(modifierKey, true);
        zwp_virtual_keyboard_v1_modifiers(m_device, chord->modifierMask, 0, 0, 0);
        key(chord->key, true);
        m_down[pending.event.keyCode] = *chord;
        return;
    }
    const auto down = m_down.find(pending.event.keyCode);
    if (down == m_down.end()) return;
    const WaylandKeyboard::Chord chord = down->second;
    m_down.erase(down);
    key(chord.key, false);
    for (auto it = chord.modifierKeys.rbegin(); it != chord.modifierKeys.rend(); ++it)
        key(*it, false);
    zwp_virtual_keyboard_v1_modifiers(m_device, 0, 0, 0, 0);
}

void WaylandKeyEvents::key(std::uint32_t code, bool pressed) {
    zwp_virtual_keyboard_v1_key(
        m_device, milliseconds(), code,
        pressed ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
}

Subscription WaylandKeyEvents::observeKeyDowns(std::function<void(const KeyEvent&)>) {
    return {};
}

}  // namespace kelvaro::wayland
