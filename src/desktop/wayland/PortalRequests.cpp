#include "desktop/wayland/PortalRequests.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kelvaro::wayland {
namespace {

const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

}  // namespace

PortalRequests::PortalRequests(QDBusConnection bus, const QString& appId) : m_bus(std::move(bus)) {
    // Registering must come before any other call of the portal; a portal without the registry
    // answers with an error that changes nothing.
    call(kPortalPath, QStringLiteral("org.freedesktop.host.portal.Registry"),
         QStringLiteral("Register"), {appId, QVariantMap()});
}

PortalRequests::~PortalRequests() {
    for (const auto& [path, answer] : m_pending) unlisten(path);
}

QString PortalRequests::newToken() {
    return QStringLiteral("kelvaro%1").arg(++m_tokens);
}

QString PortalRequests::pathFor(const QString& kind, const QString& token) const {
    // The caller's unique name without its colon, dots made underscores.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPortalPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') +
           token;
}

QString PortalRequests::requestPath(const QString& token) const {
    return pathFor(QStringLiteral("request"), token);
}

QString PortalRequests::sessionPath(const QString& token) const {
    return pathFor(QStringLiteral("session"), token);
}

QString PortalRequests::sessionHandleOf(const QVariantMap& results, const QString& expected) {
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return handle.value<QDBusObjectPath>().path();
    if (handle.metaType() == QMetaType::fromType<QString>() && !handle.toString().isEmpty())
        return handle.toString();
    return expected;
}

void PortalRequests::listen(const QString& path) {
    m_bus.connect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                  SLOT(responded(QDBusMessage)));
}

void PortalRequests::unlisten(const QString& path) {
    m_bus.disconnect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), this,
                     SLOT(responded(QDBusMessage)));
}

void PortalRequests::request(const QString& interface, const QString& method, QVariantList args,
                             QVariantMap options, Answer answer) {
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    const QString path = requestPath(token);
    m_pending[path] = std::move(answer);
    listen(path);

    QDBusMessage message =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, interface, method);
    args.append(options);
    message.setArguments(args);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, path](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *finished;
                if (reply.isError()) {
                    finish(path, PortalResponse{2, {}, reply.error().name()});
                    return;
                }
                const QString actual = reply.value().path();
                const auto pending = m_pending.find(path);
                if (actual == path || pending == m_pending.end()) return;
                // A portal older than the handle_token convention chose the path itself.
                Answer moved = std::move(pending->second);
                m_pending.erase(pending);
                unlisten(path);
                m_pending[actual] = std::move(moved);
                listen(actual);
            });
}

void PortalRequests::responded(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    PortalResponse response;
    if (!args.isEmpty()) response.code = args.at(0).toUInt();
    if (args.size() > 1) response.results = qdbus_cast<QVariantMap>(args.at(1));
    finish(message.path(), response);
}

void PortalRequests::finish(const QString& path, const PortalResponse& response) {
    const auto pending = m_pending.find(path);
    if (pending == m_pending.end()) return;
    const Answer answer = std::move(pending->second);
    m_pending.erase(pending);
    unlisten(path);
    answer(response);
}

void PortalRequests::call(const QString& path, const QString& interface, const QString& method,
                          QVariantList args) {
    QDBusMessage message = QDBusMessage::createMethodCall(kPortalService, path, interface, method);
    message.setArguments(args);
    // Nothing waits for the reply: an error is the portal's to log.
    m_bus.asyncCall(message);
}

void PortalRequests::watch(const QString& path, const QString& interface, const QString& member,
                           SignalHandler onSignal) {
    m_watched.push_back({path, interface, member, std::move(onSignal)});
    m_bus.connect(kPortalService, path, interface, member, this, SLOT(signalled(QDBusMessage)));
}

void PortalRequests::signalled(const QDBusMessage& message) {
    // A handler may watch more; the list is walked by index.
    for (std::size_t i = 0; i < m_watched.size(); ++i) {
        const Watched& watched = m_watched[i];
        if ((watched.path.isEmpty() || watched.path == message.path()) &&
            watched.interface == message.interface() && watched.member == message.member()) {
            const SignalHandler handler = watched.onSignal;
            handler(message);
        }
    }
}

}  // namespace kelvaro::wayland
