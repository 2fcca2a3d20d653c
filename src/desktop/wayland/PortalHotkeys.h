#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "desktop/wayland/PortalRequests.h"
#include "platform/Hotkeys.h"

namespace kelvaro::wayland {

// Global shortcuts through the desktop's GlobalShortcuts portal, which may ask the user and bind
// other keys than the ones asked for: every registration answers `pending`, then, through
// `answered`, granted with the trigger the desktop reports (ListShortcuts), or refused. Each
// registration is a session of its own, as the portal binds a session's shortcuts only once;
// unregistering closes it. A rebinding in the desktop's settings (ShortcutsChanged) is told as a
// new trigger of a granted shortcut.
//
// Where no portal offers global shortcuts (a session it cannot create at all) the answer is
// `unavailable`, from then on at once, and the combination is grabbed through `fallback` instead
// (on XWayland: pressed over X11 windows only).
class PortalHotkeys final : public Hotkeys {
public:
    // description: what the shortcut does, as the desktop shows it.
    PortalHotkeys(PortalRequests& portal, Hotkeys& fallback, QString description);
    ~PortalHotkeys() override;
    PortalHotkeys(const PortalHotkeys&) = delete;
    PortalHotkeys& operator=(const PortalHotkeys&) = delete;

    HotkeyAnswer registerHotkey(HotkeyId id, std::uint32_t keyCode,
                                std::uint32_t carbonMask) override;
    void unregisterHotkey(HotkeyId id) override;

    // The combination in the portal's trigger syntax (the XDG shortcuts one: "LOGO+space",
    // "CTRL+SHIFT+v"); absent for a key without a key symbol.
    static std::optional<std::string> preferredTrigger(std::uint32_t keyCode,
                                                       std::uint32_t carbonMask);
    // The portal's name of a shortcut id.
    static QString shortcutName(HotkeyId id);

private:
    struct Binding {
        std::uint64_t serial = 0;  // which registration of the id this is
        std::uint32_t keyCode = 0;
        std::uint32_t carbonMask = 0;
        QString session;  // empty until created
        bool granted = false;
    };

    void created(HotkeyId id, std::uint64_t serial, const PortalResponse& response,
                 const QString& expectedSession);
    void bound(HotkeyId id, std::uint64_t serial, const PortalResponse& response);
    void listed(HotkeyId id, std::uint64_t serial, const PortalResponse& response,
                const std::optional<std::string>& boundTrigger);
    // The binding of id while it is still the registration `serial`.
    Binding* current(HotkeyId id, std::uint64_t serial);
    void closeSession(const QString& session);
    void refuse(HotkeyId id);
    void offerNoShortcuts(HotkeyId id);
    // The granted shortcut of that session with that portal name (any name when empty).
    std::optional<HotkeyId> grantedIn(const QString& session, const QString& name) const;
    void activated(const QDBusMessage& message);
    void shortcutsChanged(const QDBusMessage& message);

    PortalRequests& m_portal;
    Hotkeys& m_fallback;
    QString m_description;
    bool m_unavailable = false;  // learnt when no session could be created
    std::map<std::pair<std::uint32_t, std::uint32_t>, Binding> m_bindings;
    std::uint64_t m_serials = 0;
    Subscription m_fallbackPresses;
};

}  // namespace kelvaro::wayland
