#include "desktop/wayland/PortalKeyEvents.h"

#include <QDBusObjectPath>

#include "desktop/wayland/DesktopNotification.h"
#include "desktop/wayland/WaylandWorkspace.h"
#include "desktop/x11/KeySymTable.h"
#include "desktop/x11/X11KeyEvents.h"
#include "desktop/x11/XKeyboard.h"

namespace kelvaro::wayland {
namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
constexpr std::uint32_t kKeyboardDevice = 1;
// The permission stays until the user revokes it, so that the next start asks nothing.
constexpr std::uint32_t kPersistUntilRevoked = 2;
constexpr std::uint32_t kShiftLeft = 0xffe1;
constexpr std::uint32_t kInsert = 0xff63;

}  // namespace

PortalKeyEvents::PortalKeyEvents(PortalRequests& portal, TokenStore tokens,
                                 const WaylandWorkspace* workspace)
    : m_portal(portal), m_tokens(std::move(tokens)), m_workspace(workspace) {
    const QString token = m_portal.newToken();
    const QString expected = m_portal.sessionPath(token);
    m_portal.request(kInterface, QStringLiteral("CreateSession"), {},
                     {{QStringLiteral("session_handle_token"), token}},
                     [this, expected](const PortalResponse& response) {
                         if (!response.succeeded()) {
                             fail("CreateSession", response);
                             return;
                         }
                         m_session = PortalRequests::sessionHandleOf(response.results, expected);
                         m_portal.watch(m_session, kPortalSession, QStringLiteral("Closed"),
                                        [this](const QDBusMessage&) {
                                            // The user stopped it from the desktop.
                                            m_session.clear();
                                            m_down.clear();
                                            setState(State::refused);
                                        });
                         selectDevices();
                     });
}

PortalKeyEvents::~PortalKeyEvents() {
    if (m_session.isEmpty()) return;
    // Nothing may stay pressed for good.
    for (const auto& [code, symbols] : m_down)
        for (auto it = symbols.rbegin(); it != symbols.rend(); ++it) keySym(*it, false);
    m_portal.call(m_session, kPortalSession, QStringLiteral("Close"), {});
}

void PortalKeyEvents::selectDevices() {
    QVariantMap options{{QStringLiteral("types"), kKeyboardDevice},
                        {QStringLiteral("persist_mode"), kPersistUntilRevoked}};
    const std::string restoreToken = m_tokens.load ? m_tokens.load() : std::string();
    if (!restoreToken.empty())
        options.insert(QStringLiteral("restore_token"), QString::fromStdString(restoreToken));
    m_portal.request(kInterface, QStringLiteral("SelectDevices"),
                     {QVariant::fromValue(QDBusObjectPath(m_session))}, options,
                     [this](const PortalResponse& response) {
                         if (!response.succeeded()) {
                             fail("SelectDevices", response);
                             return;
                         }
                         start();
                     });
}

void PortalKeyEvents::start() {
    m_portal.request(kInterface, QStringLiteral("Start"),
                     {QVariant::fromValue(QDBusObjectPath(m_session)), QString()}, {},
                     [this](const PortalResponse& response) { started(response); });
}

void PortalKeyEvents::started(const PortalResponse& response) {
    const std::uint32_t devices = response.results.value(QStringLiteral("devices")).toUInt();
    if (!response.succeeded() || !(devices & kKeyboardDevice)) {
        fail("Start", response);
        return;
    }
    // A restore token serves once: the one handed back replaces it, and none means the desktop
    // keeps nothing for the next start.
    if (m_tokens.save)
        m_tokens.save(
            response.results.value(QStringLiteral("restore_token")).toString().toStdString());
    setState(State::running);
}

void PortalKeyEvents::fail(const char* step, const PortalResponse& response) {
    if (!m_session.isEmpty()) {
        m_portal.call(m_session, kPortalSession, QStringLiteral("Close"), {});
        m_session.clear();
    }
    const std::string reason = response.code == 1         ? "the request was declined"
                               : response.error.isEmpty() ? "the request failed"
                                                          : response.error.toStdString();
    tellUser("the desktop's remote-desktop portal cannot type the paste keystroke (" +
             std::string(step) + ": " + reason +
             "): a chosen clip is put on the clipboard, to be pasted with Ctrl+V");
    setState(State::refused);
}

void PortalKeyEvents::setState(State state) {
    if (state == m_state) return;
    m_state = state;
    if (m_onStateChanged) m_onStateChanged(state);
}

std::optional<std::vector<std::uint32_t>> PortalKeyEvents::keySymsFor(const KeyEvent& event,
                                                                      bool terminal) {
    constexpr ModifierFlags kChordModifiers =
        modifier::command | modifier::shift | modifier::option | modifier::control;
    if (terminal && event.keyCode == keycode::v &&
        (event.modifiers & kChordModifiers) == modifier::command)
        return std::vector<std::uint32_t>{kShiftLeft, kInsert};
    const std::optional<std::uint32_t> key = x11::keySymForKeyCode(event.keyCode);
    if (!key) return std::nullopt;
    std::vector<std::uint32_t> symbols;
    for (const x11::ModifierRole& role : x11::modifierRoles())
        if (event.modifiers & role.flag) symbols.push_back(role.leftKeySym);
    symbols.push_back(*key);
    return symbols;
}

bool PortalKeyEvents::postKeyEvent(const KeyEvent& event, KeyDirection direction) {
    if (m_state != State::running) return m_byHand.postKeyEvent(event, direction);
    if (direction == KeyDirection::up) {
        const auto down = m_down.find(event.keyCode);
        if (down == m_down.end()) return true;
        for (auto it = down->second.rbegin(); it != down->second.rend(); ++it) keySym(*it, false);
        m_down.erase(down);
        return true;
    }
    const auto active = m_workspace ? m_workspace->activeToplevel() : std::nullopt;
    const bool terminal = active && x11::X11KeyEvents::isTerminal(active->second, active->second);
    const auto symbols = keySymsFor(event, terminal);
    if (!symbols) return false;
    for (std::uint32_t symbol : *symbols) keySym(symbol, true);
    m_down[event.keyCode] = *symbols;
    return true;
}

void PortalKeyEvents::keySym(std::uint32_t symbol, bool pressed) {
    m_portal.call(kPortalPath, kInterface, QStringLiteral("NotifyKeyboardKeysym"),
                  {QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap(),
                   static_cast<int>(symbol), static_cast<std::uint32_t>(pressed ? 1 : 0)});
}

}  // namespace kelvaro::wayland
