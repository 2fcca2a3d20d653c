#include "desktop/wayland/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariantMap>

#include <iostream>

namespace kelvaro::wayland {

void tellUser(std::string_view notice) {
    std::cerr << "kelvaro: " << notice << '\n';
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    constexpr int kShownMilliseconds = 5000;
    call << QStringLiteral("Kelvaro") << 0u << QStringLiteral("kelvaro")
         << QString::fromUtf8(notice.data(), static_cast<qsizetype>(notice.size())) << QString()
         << QStringList() << QVariantMap() << kShownMilliseconds;
    // Asynchronous: a notification server that has to start first never holds up the main thread.
    bus.asyncCall(call);
}

}  // namespace kelvaro::wayland
