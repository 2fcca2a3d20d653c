#include "desktop/wayland/PortalHotkeys.h"

#include <xkbcommon/xkbcommon.h>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>

#include <array>

#include "desktop/x11/KeySymTable.h"

namespace kelvaro::wayland {

// One shortcut as the portal lists it: its id and its properties (a(sa{sv}) on the bus).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

}  // namespace kelvaro::wayland

Q_DECLARE_METATYPE(kelvaro::wayland::PortalShortcut)

namespace kelvaro::wayland {
namespace {

const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// The modifiers of the portal's trigger syntax, in the order written, by Carbon mask bit. Command
// is Ctrl, Control is Super (the Linux convention of the stored shortcuts).
struct TriggerModifier {
    std::uint32_t carbonMask;
    const char* name;
};
constexpr std::array<TriggerModifier, 4> kTriggerModifiers{{
    {carbon::command, "CTRL"},
    {carbon::option, "ALT"},
    {carbon::shift, "SHIFT"},
    {carbon::control, "LOGO"},
}};

std::pair<std::uint32_t, std::uint32_t> key(HotkeyId id) {
    return {id.signature, id.id};
}

PortalShortcuts shortcutsIn(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return {};
    return qdbus_cast<PortalShortcuts>(value.value<QDBusArgument>());
}

// The trigger the desktop reports for the shortcut; absent when the list leaves it out.
std::optional<std::string> triggerOf(const PortalShortcuts& shortcuts, const QString& name) {
    for (const PortalShortcut& shortcut : shortcuts) {
        if (shortcut.id != name) continue;
        return shortcut.properties.value(QStringLiteral("trigger_description"))
            .toString()
            .toStdString();
    }
    return std::nullopt;
}

}  // namespace

PortalHotkeys::PortalHotkeys(PortalRequests& portal, Hotkeys& fallback, QString description)
    : m_portal(portal), m_fallback(fallback), m_description(std::move(description)) {
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
    m_portal.watch(kPortalPath, kInterface, QStringLiteral("Activated"),
                   [this](const QDBusMessage& message) { activated(message); });
    m_portal.watch(kPortalPath, kInterface, QStringLiteral("ShortcutsChanged"),
                   [this](const QDBusMessage& message) { shortcutsChanged(message); });
    m_fallbackPresses = m_fallback.pressed.connect([this](HotkeyId id) { pressed.emit(id); });
}

PortalHotkeys::~PortalHotkeys() {
    for (const auto& [id, binding] : m_bindings) closeSession(binding.session);
}

QString PortalHotkeys::shortcutName(HotkeyId id) {
    QString name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<char>((id.signature >> shift) & 0xff);
        if (QChar::fromLatin1(byte).isLetterOrNumber()) name += QLatin1Char(byte);
    }
    return name.toLower() + QLatin1Char('-') + QString::number(id.id);
}

std::optional<std::string> PortalHotkeys::preferredTrigger(std::uint32_t keyCode,
                                                           std::uint32_t carbonMask) {
    const std::optional<std::uint32_t> keySym = x11::keySymForKeyCode(keyCode);
    if (!keySym) return std::nullopt;
    std::array<char, 64> name{};
    if (xkb_keysym_get_name(*keySym, name.data(), name.size()) <= 0) return std::nullopt;
    std::string trigger;
    for (const TriggerModifier& modifier : kTriggerModifiers) {
        if (carbonMask & modifier.carbonMask) trigger += std::string(modifier.name) + "+";
    }
    return trigger + name.data();
}

HotkeyAnswer PortalHotkeys::registerHotkey(HotkeyId id, std::uint32_t keyCode,
                                           std::uint32_t carbonMask) {
    unregisterHotkey(id);
    if (m_unavailable) {
        (void)m_fallback.registerHotkey(id, keyCode, carbonMask);
        return HotkeyAnswer::unavailable;
    }
    const std::uint64_t serial = ++m_serials;
    m_bindings[key(id)] = Binding{serial, keyCode, carbonMask, {}, false};
    const QString token = m_portal.newToken();
    const QString expected = m_portal.sessionPath(token);
    m_portal.request(kInterface, QStringLiteral("CreateSession"), {},
                     {{QStringLiteral("session_handle_token"), token}},
                     [this, id, serial, expected](const PortalResponse& response) {
                         created(id, serial, response, expected);
                     });
    return HotkeyAnswer::pending;
}

void PortalHotkeys::unregisterHotkey(HotkeyId id) {
    const auto it = m_bindings.find(key(id));
    if (it != m_bindings.end()) {
        closeSession(it->second.session);
        m_bindings.erase(it);
    }
    m_fallback.unregisterHotkey(id);
}

PortalHotkeys::Binding* PortalHotkeys::current(HotkeyId id, std::uint64_t serial) {
    const auto it = m_bindings.find(key(id));
    return it != m_bindings.end() && it->second.serial == serial ? &it->second : nullptr;
}

void PortalHotkeys::created(HotkeyId id, std::uint64_t serial, const PortalResponse& response,
                            const QString& expectedSession) {
    const QString session = PortalRequests::sessionHandleOf(response.results, expectedSession);
    Binding* binding = current(id, serial);
    if (!binding) {
        // Withdrawn meanwhile: the session made for it goes too.
        if (response.succeeded()) closeSession(session);
        return;
    }
    // A call the portal could not take at all (none on the bus, no GlobalShortcuts, an
    // application it will not serve) will not work later either.
    if (!response.error.isEmpty()) {
        offerNoShortcuts(id);
        return;
    }
    if (!response.succeeded()) {
        refuse(id);
        return;
    }
    binding->session = session;
    QVariantMap properties{{QStringLiteral("description"), m_description}};
    if (const auto trigger = preferredTrigger(binding->keyCode, binding->carbonMask))
        properties.insert(QStringLiteral("preferred_trigger"), QString::fromStdString(*trigger));
    const PortalShortcuts shortcuts{{shortcutName(id), properties}};
    m_portal.request(
        kInterface, QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()},
        {}, [this, id, serial](const PortalResponse& bindResponse) {
            bound(id, serial, bindResponse);
        });
}

void PortalHotkeys::bound(HotkeyId id, std::uint64_t serial, const PortalResponse& response) {
    Binding* binding = current(id, serial);
    if (!binding) return;
    // The desktop binds a subset of the shortcuts asked for: one it left out is refused.
    const std::optional<std::string> trigger = triggerOf(
        shortcutsIn(response.results.value(QStringLiteral("shortcuts"))), shortcutName(id));
    if (!response.succeeded() || !trigger) {
        refuse(id);
        return;
    }
    binding->granted = true;
    // What the desktop finally chose, which its dialog may have changed once more.
    m_portal.request(kInterface, QStringLiteral("ListShortcuts"),
                     {QVariant::fromValue(QDBusObjectPath(binding->session))}, {},
                     [this, id, serial, trigger](const PortalResponse& listResponse) {
                         listed(id, serial, listResponse, trigger);
                     });
}

void PortalHotkeys::listed(HotkeyId id, std::uint64_t serial, const PortalResponse& response,
                           const std::optional<std::string>& boundTrigger) {
    if (!current(id, serial)) return;
    std::optional<std::string> trigger;
    if (response.succeeded()) {
        trigger = triggerOf(shortcutsIn(response.results.value(QStringLiteral("shortcuts"))),
                            shortcutName(id));
    }
    answered.emit(id, HotkeyUpdate{HotkeyAnswer::granted, trigger ? trigger : boundTrigger});
}

void PortalHotkeys::refuse(HotkeyId id) {
    const auto it = m_bindings.find(key(id));
    if (it == m_bindings.end()) return;
    closeSession(it->second.session);
    m_bindings.erase(it);
    answered.emit(id, HotkeyUpdate{HotkeyAnswer::refused, std::nullopt});
}

void PortalHotkeys::offerNoShortcuts(HotkeyId id) {
    m_unavailable = true;
    const auto it = m_bindings.find(key(id));
    if (it == m_bindings.end()) return;
    const Binding binding = it->second;
    m_bindings.erase(it);
    (void)m_fallback.registerHotkey(id, binding.keyCode, binding.carbonMask);
    answered.emit(id, HotkeyUpdate{HotkeyAnswer::unavailable, std::nullopt});
}

void PortalHotkeys::closeSession(const QString& session) {
    if (session.isEmpty()) return;
    m_portal.call(session, kPortalSession, QStringLiteral("Close"), {});
}

std::optional<HotkeyId> PortalHotkeys::grantedIn(const QString& session,
                                                 const QString& name) const {
    for (const auto& [id, binding] : m_bindings) {
        const HotkeyId hotkey{id.first, id.second};
        if (binding.granted && binding.session == session &&
            (name.isEmpty() || shortcutName(hotkey) == name))
            return hotkey;
    }
    return std::nullopt;
}

void PortalHotkeys::activated(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2) return;
    const auto hotkey =
        grantedIn(args.at(0).value<QDBusObjectPath>().path(), args.at(1).toString());
    if (hotkey && !args.at(1).toString().isEmpty()) pressed.emit(*hotkey);
}

void PortalHotkeys::shortcutsChanged(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    if (args.size() < 2) return;
    const auto hotkey = grantedIn(args.at(0).value<QDBusObjectPath>().path(), QString());
    if (!hotkey) return;
    // A shortcut the list leaves out has no key any more.
    const std::optional<std::string> trigger =
        triggerOf(shortcutsIn(args.at(1)), shortcutName(*hotkey));
    answered.emit(*hotkey, HotkeyUpdate{HotkeyAnswer::granted, trigger.value_or("")});
}

}  // namespace kelvaro::wayland
