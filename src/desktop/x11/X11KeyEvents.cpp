#include "desktop/x11/X11KeyEvents.h"

#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "desktop/x11/KeySymTable.h"
#include "desktop/x11/X11Workspace.h"

namespace kelvaro::x11 {
namespace {

constexpr std::uint32_t kInsert = 0xff63;
constexpr std::uint32_t kShiftLeft = 0xffe1;
constexpr std::chrono::milliseconds kRetryInterval{10};

// Window classes (instance or class names, lower case) of terminal emulators, and their Wayland
// app ids.
constexpr std::array<std::string_view, 29> kTerminals{"xterm",
                                                      "uxterm",
                                                      "urxvt",
                                                      "rxvt",
                                                      "gnome-terminal",
                                                      "gnome-terminal-server",
                                                      "konsole",
                                                      "xfce4-terminal",
                                                      "terminator",
                                                      "tilix",
                                                      "alacritty",
                                                      "kitty",
                                                      "st",
                                                      "st-256color",
                                                      "lxterminal",
                                                      "mate-terminal",
                                                      "qterminal",
                                                      "sakura",
                                                      "terminology",
                                                      "org.wezfurlong.wezterm",
                                                      "guake",
                                                      "tilda",
                                                      "yakuake",
                                                      "eterm",
                                                      "cool-retro-term",
                                                      "kgx",
                                                      "org.gnome.console",
                                                      "foot",
                                                      "footclient"};

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

bool X11KeyEvents::isTerminal(std::string_view instance, std::string_view windowClass) {
    for (std::string_view name : {instance, windowClass}) {
        const std::string lower = lowered(name);
        if (std::find(kTerminals.begin(), kTerminals.end(), lower) != kTerminals.end()) return true;
    }
    return false;
}

std::unique_ptr<X11KeyEvents> X11KeyEvents::create(X11Workspace& workspace, const char* display) {
    std::unique_ptr<XConnection> x = XConnection::open(display);
    if (!x) return nullptr;
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(x->get(), &xcb_test_id);
    if (!xtest || !xtest->present) return nullptr;
    return std::unique_ptr<X11KeyEvents>(new X11KeyEvents(workspace, std::move(x), display));
}

X11KeyEvents::X11KeyEvents(X11Workspace& workspace, std::unique_ptr<XConnection> x,
                           const char* display)
    : m_workspace(workspace),
      m_display(display ? std::optional<std::string>(display) : std::nullopt),
      m_x(std::move(x)),
      m_keyboard(*m_x) {
    m_retry.setInterval(kRetryInterval);
    QObject::connect(&m_retry, &QTimer::timeout, &m_retry, [this] { sendPending(); });
}

X11KeyEvents::~X11KeyEvents() {
    // Nothing may stay pressed for good.
    for (const auto& [code, chord] : m_down) {
        fake(XCB_KEY_RELEASE, chord.key);
        for (const xcb_keycode_t modifier : chord.modifiers) fake(XCB_KEY_RELEASE, modifier);
    }
    m_x->flush();
}

std::optional<X11KeyEvents::Chord> X11KeyEvents::chordFor(const KeyEvent& event) {
    // The keyboard may have changed since the last keystroke.
    while (Event e{xcb_poll_for_event(m_x->get())}) m_keyboard.handleMappingNotify(e.get());
    constexpr ModifierFlags kChordModifiers =
        modifier::command | modifier::shift | modifier::option | modifier::control;
    Chord chord;
    if (event.keyCode == keycode::v && (event.modifiers & kChordModifiers) == modifier::command) {
        const auto [instance, cls] = m_workspace.windowClass(m_workspace.activeWindow());
        if (isTerminal(instance, cls)) {
            const auto shift = m_keyboard.keyCodeOf(kShiftLeft);
            const auto insert = m_keyboard.keyCodeOf(kInsert);
            if (shift && insert) return Chord{{*shift}, *insert};
        }
    }
    const std::optional<std::uint32_t> keySym = keySymForKeyCode(event.keyCode);
    if (!keySym) return std::nullopt;
    const std::optional<xcb_keycode_t> key = m_keyboard.keyCodeOf(*keySym);
    if (!key) return std::nullopt;
    chord.key = *key;
    for (const ModifierRole& role : modifierRoles()) {
        if (!(event.modifiers & role.flag)) continue;
        const std::optional<xcb_keycode_t> modifierKey = m_keyboard.keyCodeOf(role.leftKeySym);
        if (!modifierKey) return std::nullopt;
        chord.modifiers.push_back(*modifierKey);
    }
    return chord;
}

bool X11KeyEvents::postKeyEvent(const KeyEvent& event, KeyDirection direction) {
    if (direction == KeyDirection::down && !chordFor(event)) return false;
    if (m_pending.empty()) m_waitingSince = std::chrono::steady_clock::now();
    m_pending.push_back({event, direction});
    sendPending();
    return true;
}

bool X11KeyEvents::anyModifierHeld(std::vector<xcb_keycode_t>* held) {
    Reply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(m_x->get(), xcb_query_keymap(m_x->get()), nullptr));
    if (!keymap) return false;
    bool any = false;
    for (const xcb_keycode_t code : m_keyboard.modifierKeyCodes()) {
        if (keymap->keys[code / 8] & (1u << (code % 8))) {
            any = true;
            if (held) held->push_back(code);
        }
    }
    return any;
}

bool X11KeyEvents::readyFor(const Pending& pending) {
    // A release follows its press at once; only a press waits for the target.
    if (pending.direction == KeyDirection::up) return true;
    // Only an activation no keystroke has followed yet is waited for.
    const xcb_window_t target = m_workspace.lastActivatedWindow();
    if (m_workspace.activationCount() != m_activationsServed &&
        m_workspace.activeWindow() != target) {
        return false;
    }
    // While one of our own chords is down its modifiers are held by us.
    if (!m_down.empty()) return true;
    return !anyModifierHeld();
}

void X11KeyEvents::sendPending() {
    while (!m_pending.empty()) {
        const bool late = std::chrono::steady_clock::now() - m_waitingSince >= kReadyTimeout;
        if (!readyFor(m_pending.front()) && !late) {
            if (!m_retry.isActive()) m_retry.start();
            return;
        }
        if (late && m_down.empty()) {
            // The user still holds a modifier: let it go for the keystroke, which must carry
            // exactly its own modifiers.
            std::vector<xcb_keycode_t> held;
            anyModifierHeld(&held);
            for (const xcb_keycode_t code : held) fake(XCB_KEY_RELEASE, code);
        }
        if (m_pending.front().direction == KeyDirection::down) {
            m_activationsServed = m_workspace.activationCount();
        }
        send(m_pending.front());
        m_pending.pop_front();
        m_waitingSince = std::chrono::steady_clock::now();
    }
    m_retry.stop();
    m_x->flush();
}

void X11KeyEvents::send(const Pending& pending) {
    if (pending.direction == KeyDirection::down) {
        const std::optional<Chord> chord = chordFor(pending.event);
        if (!chord) return;
        for (const xcb_keycode_t modifier : chord->modifiers) fake(XCB_KEY_PRESS, modifier);
        fake(XCB_KEY_PRESS, chord->key);
        m_down[pending.event.keyCode] = *chord;
        return;
    }
    // A release undoes the chord its press sent, whatever the active window is by now.
    const auto found = m_down.find(pending.event.keyCode);
    if (found == m_down.end()) {
        if (const auto chord = chordFor(pending.event)) fake(XCB_KEY_RELEASE, chord->key);
        return;
    }
    fake(XCB_KEY_RELEASE, found->second.key);
    for (auto it = found->second.modifiers.rbegin(); it != found->second.modifiers.rend(); ++it) {
        fake(XCB_KEY_RELEASE, *it);
    }
    m_down.erase(found);
}

void X11KeyEvents::fake(std::uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(m_x->get(), type, key, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0, 0);
}

Subscription X11KeyEvents::observeKeyDowns(std::function<void(const KeyEvent&)> onKeyDown) {
    if (!m_observed && !startObserving()) return {};
    return m_keyDowns.connect(std::move(onKeyDown));
}

bool X11KeyEvents::startObserving() {
    std::unique_ptr<XConnection> x = XConnection::open(m_display ? m_display->c_str() : nullptr);
    if (!x) return false;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(x->get(), &xcb_input_id);
    if (!input || !input->present) return false;
    Reply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        x->get(), xcb_input_xi_query_version(x->get(), 2, 2), nullptr));
    if (!version || version->major_version < 2) return false;
    // Raw events reach a client whoever has the keyboard grabbed and whichever window has the
    // focus, and change nothing for anyone else: a listen-only observer.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t mask;
    } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE};
    if (x->failed(xcb_input_xi_select_events_checked(x->get(), x->root(), 1, &selection.head))) {
        return false;
    }
    m_inputOpcode = input->major_opcode;
    m_observedKeyboard = std::make_unique<XKeyboard>(*x);
    m_observedNotifier =
        std::make_unique<QSocketNotifier>(x->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(m_observedNotifier.get(), &QSocketNotifier::activated,
                     m_observedNotifier.get(), [this] { readObserved(); });
    m_observed = std::move(x);
    return true;
}

void X11KeyEvents::readObserved() {
    std::vector<KeyEvent> downs;
    while (Event event{xcb_poll_for_event(m_observed->get())}) {
        if (m_observedKeyboard->handleMappingNotify(event.get())) continue;
        if ((event->response_type & 0x7f) != XCB_GE_GENERIC) continue;
        const auto& generic = *reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
        if (generic.extension != m_inputOpcode) continue;
        if (generic.event_type != XCB_INPUT_RAW_KEY_PRESS &&
            generic.event_type != XCB_INPUT_RAW_KEY_RELEASE) {
            continue;
        }
        const auto& raw = *reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event.get());
        const auto code = static_cast<xcb_keycode_t>(raw.detail);
        // Raw events carry no modifier state: it is followed from the modifier keys themselves.
        if (const ModifierFlags flag = m_observedKeyboard->flagOfKey(code)) {
            if (generic.event_type == XCB_INPUT_RAW_KEY_PRESS) {
                m_heldModifiers[code] = flag;
            } else {
                m_heldModifiers.erase(code);
            }
            continue;
        }
        if (generic.event_type != XCB_INPUT_RAW_KEY_PRESS) continue;
        const std::uint32_t keySym = m_observedKeyboard->keySymOf(code);
        const std::optional<KeyCode> keyCode = keyCodeForKeySym(keySym);
        if (!keyCode) continue;
        KeyEvent down{*keyCode, 0, charactersOfKeySym(keySym)};
        for (const auto& [held, flag] : m_heldModifiers) down.modifiers |= flag;
        downs.push_back(std::move(down));
    }
    // A connection the server closed reads as always ready: stop listening to it.
    if (m_observed->hasError()) m_observedNotifier->setEnabled(false);
    for (const KeyEvent& down : downs) m_keyDowns.emit(down);
}

}  // namespace kelvaro::x11
