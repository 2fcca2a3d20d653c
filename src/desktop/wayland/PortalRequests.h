#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace kelvaro::wayland {

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kPortalSession = QStringLiteral("org.freedesktop.portal.Session");

// How a portal request ended: response 0 is success, 1 the user cancelled, 2 it ended otherwise.
// A call that never became a request (no portal on the bus, an interface it lacks) ends with 2
// and the bus's error name.
struct PortalResponse {
    std::uint32_t code = 2;
    QVariantMap results;
    QString error;
    bool succeeded() const { return code == 0; }
};

// The calls of the desktop portal (org.freedesktop.portal.Desktop on the session bus) that answer
// through a Request object, and the signals the portal sends. Everything runs on the main thread.
class PortalRequests final : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(const PortalResponse&)>;
    using SignalHandler = std::function<void(const QDBusMessage&)>;

    // appId: the application's desktop-entry id, under which the portal keeps what the user
    // granted (a portal that knows no such registration takes the application as it sees it).
    PortalRequests(QDBusConnection bus, const QString& appId);
    ~PortalRequests() override;
    PortalRequests(const PortalRequests&) = delete;
    PortalRequests& operator=(const PortalRequests&) = delete;

    QDBusConnection& bus() { return m_bus; }

    // A fresh token, unique in this process, for a handle_token or session_handle_token.
    QString newToken();
    // The object path the portal gives the session created with this session_handle_token.
    QString sessionPath(const QString& token) const;

    // Calls interface.method on the portal with args followed by options, to which a fresh
    // handle_token is added; answer runs once, when the Request responds or the call fails, and
    // never inside this call. The Response is listened for before the call goes out, at the path
    // the token gives, so that no quick answer is missed.
    void request(const QString& interface, const QString& method, QVariantList args,
                 QVariantMap options, Answer answer);
    // A call the portal answers with nothing to wait for (a keystroke, closing a session).
    void call(const QString& path, const QString& interface, const QString& method,
              QVariantList args);
    // Runs onSignal for each signal `member` of interface the portal sends from path (from any
    // path when empty).
    void watch(const QString& path, const QString& interface, const QString& member,
               SignalHandler onSignal);

    // The session handle in a CreateSession response ("o", or "s" in older interfaces), else
    // the path the token gives.
    static QString sessionHandleOf(const QVariantMap& results, const QString& expected);

private Q_SLOTS:
    void responded(const QDBusMessage& message);
    void signalled(const QDBusMessage& message);

private:
    // The path the portal gives an object of this kind ("request", "session") for the token.
    QString pathFor(const QString& kind, const QString& token) const;
    QString requestPath(const QString& token) const;
    void listen(const QString& path);
    void unlisten(const QString& path);
    void finish(const QString& path, const PortalResponse& response);

    QDBusConnection m_bus;
    std::uint64_t m_tokens = 0;
    std::map<QString, Answer> m_pending;  // by the Request's path
    struct Watched {
        QString path, interface, member;
        SignalHandler onSignal;
    };
    std::vector<Watched> m_watched;
};

}  // namespace kelvaro::wayland
