// The portal adapters against a stand-in portal (portal_stub.py) on a session bus of their own:
// the calls they make and in what order, the Request handshake, the restore token, refusals and
// what the user does on the desktop's side.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/wayland/PortalHotkeys.h"
#include "desktop/wayland/PortalKeyEvents.h"
#include "desktop/wayland/PortalRequests.h"
#include "keyboard/HotkeyManager.h"
#include "platform/fake/FakeHotkeys.h"

namespace kelvaro::wayland {
namespace {

using namespace std::chrono_literals;

const QString kControl = QStringLiteral("org.kelvaro.test.PortalStub");
constexpr std::uint32_t kControlL = 0xffe3;
constexpr const char* kAppId = "com.vantrel.Kelvaro";

// Polls the event loop until condition holds; false after the timeout.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count()) return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// A private session bus with the stand-in portal on it, both ended with the fixture.
class PortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        // No service folder: nothing on this bus is started on demand, the real portal least.
        const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<auth>EXTERNAL</auth><policy context=\"default\">"
                                  "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                  "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                  "</busconfig>")
                       .arg(m_folder.path())
                       .toUtf8());
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)) GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(waitUntil([this] { return m_daemon.canReadLine(); }))
            << "the bus gave no address";
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_busName = QStringLiteral("portal-test-%1").arg(++s_buses);
        m_bus =
            std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, m_busName));
        ASSERT_TRUE(m_bus->isConnected());
    }

    void TearDown() override {
        stopStub();
        m_portal.reset();
        m_bus.reset();
        QDBusConnection::disconnectFromBus(m_busName);
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }

    // Starts the stand-in with these options; the adapters' requests go to it from then on.
    void startStub(const QStringList& options = {}) {
        stopStub();
        m_stub = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_stub->setProcessEnvironment(environment);
        m_stub->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_stub->start(QStringLiteral(KELVARO_TEST_PYTHON),
                      QStringList{QStringLiteral(KELVARO_TEST_PORTAL_STUB)} + options);
        ASSERT_TRUE(m_stub->waitForStarted(5000));
        ASSERT_TRUE(waitUntil([this] {
            return m_bus->interface()->isServiceRegistered(kPortalService).value() ||
                   m_stub->state() == QProcess::NotRunning;
        }));
        ASSERT_EQ(m_stub->state(), QProcess::Running)
            << "the stand-in portal did not start (python3-dbus and python3-gi installed?)";
    }
    void stopStub() {
        if (!m_stub) return;
        m_stub->terminate();
        m_stub->waitForFinished(5000);
        m_stub.reset();
    }

    PortalRequests& portal() {
        if (!m_portal) m_portal = std::make_unique<PortalRequests>(*m_bus, kAppId);
        return *m_portal;
    }

    // The stand-in's record of every call.
    QJsonArray calls() {
        const QDBusMessage reply = m_bus->call(QDBusMessage::createMethodCall(
            kPortalService, kPortalPath, kControl, QStringLiteral("Calls")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return QJsonDocument::fromJson(reply.arguments().at(0).toString().toUtf8()).array();
    }
    std::vector<std::string> methods() {
        std::vector<std::string> names;
        for (const QJsonValue& call : calls())
            names.push_back(
                call.toObject().value(QStringLiteral("method")).toString().toStdString());
        return names;
    }
    QJsonObject lastCall(const char* method) {
        QJsonObject found;
        for (const QJsonValue& call : calls())
            if (call.toObject().value(QStringLiteral("method")).toString() == QLatin1String(method))
                found = call.toObject();
        return found;
    }
    std::size_t count(const char* method) {
        std::size_t n = 0;
        for (const std::string& name : methods()) n += name == method;
        return n;
    }
    // The user's side, through the stand-in's control interface.
    void control(const char* method, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kControl,
                                                           QString::fromLatin1(method));
        call.setArguments(args);
        const QDBusMessage reply = m_bus->call(call);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }
    QString sessionPrefix() const {
        return kPortalPath + QStringLiteral("/session/") +
               m_bus->baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    }

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_busName;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<QProcess> m_stub;
    std::unique_ptr<PortalRequests> m_portal;
    static inline int s_buses = 0;
};

// The paste keystroke's session.

class RemoteDesktopTest : public PortalTest {
protected:
    std::unique_ptr<PortalKeyEvents> start() {
        auto keyEvents = std::make_unique<PortalKeyEvents>(
            portal(),
            PortalKeyEvents::TokenStore{[this] { return storedToken; },
                                        [this](const std::string& token) { storedToken = token; }},
            nullptr);
        return keyEvents;
    }
    static bool settled(const PortalKeyEvents& keyEvents) {
        return keyEvents.state() != PortalKeyEvents::State::starting;
    }
    std::string storedToken;
};

TEST_F(RemoteDesktopTest, AKeyboardSessionIsAskedForOnceAndTypesThePasteKeystroke) {
    startStub({QStringLiteral("--token"), QStringLiteral("token-1")});
    const auto keyEvents = start();
    ASSERT_TRUE(waitUntil([&] { return settled(*keyEvents); }));
    ASSERT_EQ(keyEvents->state(), PortalKeyEvents::State::running);
    EXPECT_EQ(methods(),
              (std::vector<std::string>{"Registry.Register", "RemoteDesktop.CreateSession",
                                        "RemoteDesktop.SelectDevices", "RemoteDesktop.Start"}));
    EXPECT_EQ(lastCall("Registry.Register").value("app_id").toString(), QLatin1String(kAppId));

    // Every request names its handle, by which its answer was found; the session is the one the
    // token gives.
    for (const char* method :
         {"RemoteDesktop.CreateSession", "RemoteDesktop.SelectDevices", "RemoteDesktop.Start"}) {
        const QJsonObject options = lastCall(method).value("options").toObject();
        EXPECT_TRUE(options.value("handle_token").toString().startsWith("kelvaro")) << method;
    }
    const QString sessionToken = lastCall("RemoteDesktop.CreateSession")
                                     .value("options")
                                     .toObject()
                                     .value("session_handle_token")
                                     .toString();
    const QString session = sessionPrefix() + QLatin1Char('/') + sessionToken;
    EXPECT_EQ(lastCall("RemoteDesktop.Start").value("session").toString(), session);

    const QJsonObject select = lastCall("RemoteDesktop.SelectDevices").value("options").toObject();
    EXPECT_EQ(select.value("types").toInt(), 1) << "the keyboard alone";
    EXPECT_EQ(select.value("persist_mode").toInt(), 2) << "kept until revoked";
    EXPECT_FALSE(select.contains("restore_token")) << "none kept yet";
    EXPECT_EQ(storedToken, "token-1");

    const KeyEvent paste{keycode::v, modifier::command, "v"};
    EXPECT_TRUE(keyEvents->postKeyEvent(paste, KeyDirection::down));
    EXPECT_TRUE(keyEvents->postKeyEvent(paste, KeyDirection::up));
    ASSERT_TRUE(waitUntil([&] { return count("RemoteDesktop.NotifyKeyboardKeysym") == 4; }));
    std::vector<std::pair<int, int>> typed;
    for (const QJsonValue& value : calls()) {
        const QJsonObject call = value.toObject();
        if (call.value("method").toString() != "RemoteDesktop.NotifyKeyboardKeysym") continue;
        EXPECT_EQ(call.value("session").toString(), session);
        typed.emplace_back(call.value("keysym").toInt(), call.value("state").toInt());
    }
    EXPECT_EQ(typed, (std::vector<std::pair<int, int>>{
                         {kControlL, 1}, {'v', 1}, {'v', 0}, {kControlL, 0}}));
}

TEST_F(RemoteDesktopTest, TheRestoreTokenIsSentAgainAtTheNextStartAndReplaced) {
    storedToken = "token-1";
    startStub({QStringLiteral("--token"), QStringLiteral("token-2")});
    const auto keyEvents = start();
    ASSERT_TRUE(waitUntil([&] { return settled(*keyEvents); }));
    EXPECT_EQ(keyEvents->state(), PortalKeyEvents::State::running);
    EXPECT_EQ(lastCall("RemoteDesktop.SelectDevices")
                  .value("options")
                  .toObject()
                  .value("restore_token")
                  .toString(),
              QStringLiteral("token-1"));
    EXPECT_EQ(storedToken, "token-2") << "a token serves once";
}

TEST_F(RemoteDesktopTest, ARefusedOrFailedRequestLeavesThePasteToTheUser) {
    struct Case {
        QStringList options;
        bool sessionMade;
    };
    const Case cases[] = {
        {{QStringLiteral("--refuse"), QStringLiteral("RemoteDesktop.CreateSession=2")}, false},
        {{QStringLiteral("--refuse"), QStringLiteral("RemoteDesktop.SelectDevices=2")}, true},
        {{QStringLiteral("--refuse"), QStringLiteral("RemoteDesktop.Start=1")}, true},
        {{QStringLiteral("--without"), QStringLiteral("org.freedesktop.portal.RemoteDesktop")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        m_portal.reset();
        startStub(c.options);
        storedToken.clear();
        testing::internal::CaptureStderr();
        const auto keyEvents = start();
        const bool ended = waitUntil([&] { return settled(*keyEvents); });
        const KeyEvent paste{keycode::v, modifier::command, "v"};
        const bool typed = keyEvents->postKeyEvent(paste, KeyDirection::down);
        const std::string told = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(ended);
        EXPECT_EQ(keyEvents->state(), PortalKeyEvents::State::refused);
        EXPECT_FALSE(typed);
        EXPECT_NE(told.find("Press Ctrl+V to paste"), std::string::npos) << told;
        EXPECT_NE(told.find("cannot type the paste keystroke"), std::string::npos) << told;
        EXPECT_EQ(count("Session.Close"), c.sessionMade ? 1u : 0u);
        EXPECT_EQ(count("RemoteDesktop.NotifyKeyboardKeysym"), 0u);
        EXPECT_EQ(storedToken, "");
    }
}

TEST_F(RemoteDesktopTest, ASessionTheDesktopClosesTypesNoMore) {
    startStub();
    const auto keyEvents = start();
    ASSERT_TRUE(waitUntil([&] { return settled(*keyEvents); }));
    control("CloseSessions");
    ASSERT_TRUE(waitUntil([&] { return keyEvents->state() == PortalKeyEvents::State::refused; }));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(keyEvents->postKeyEvent({keycode::v, modifier::command, "v"}, KeyDirection::down));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Press Ctrl+V"), std::string::npos);
}

// The global shortcut.

class GlobalShortcutsTest : public PortalTest {
protected:
    static constexpr HotkeyId kId = HotkeyManager::kHotkeyId;

    PortalHotkeys& hotkeys() {
        if (!m_hotkeys) {
            m_hotkeys = std::make_unique<PortalHotkeys>(portal(), fallback,
                                                        QStringLiteral("Open the panel"));
            m_answers = m_hotkeys->answered.connect(
                [this](HotkeyId, const HotkeyUpdate& update) { answers.push_back(update); });
            m_presses = m_hotkeys->pressed.connect([this](HotkeyId) { ++presses; });
        }
        return *m_hotkeys;
    }
    void TearDown() override {
        m_hotkeys.reset();
        PortalTest::TearDown();
    }

    FakeHotkeys fallback;
    std::vector<HotkeyUpdate> answers;
    int presses = 0;

private:
    std::unique_ptr<PortalHotkeys> m_hotkeys;
    Subscription m_answers;
    Subscription m_presses;
};

TEST_F(GlobalShortcutsTest, TheShortcutIsBoundAsPreferredAndItsPressesArrive) {
    startStub();
    EXPECT_EQ(hotkeys().registerHotkey(kId, keycode::space, carbon::control),
              HotkeyAnswer::pending);
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front(), (HotkeyUpdate{HotkeyAnswer::granted, "LOGO+space"}));
    EXPECT_EQ(methods(), (std::vector<std::string>{
                             "Registry.Register", "GlobalShortcuts.CreateSession",
                             "GlobalShortcuts.BindShortcuts", "GlobalShortcuts.ListShortcuts"}));
    const QJsonObject bind = lastCall("GlobalShortcuts.BindShortcuts");
    const QJsonArray shortcut = bind.value("shortcuts").toArray().at(0).toArray();
    EXPECT_EQ(shortcut.at(0).toString(), QStringLiteral("klvr-1"));
    EXPECT_EQ(shortcut.at(1).toObject().value("preferred_trigger").toString(),
              QStringLiteral("LOGO+space"));
    EXPECT_EQ(shortcut.at(1).toObject().value("description").toString(),
              QStringLiteral("Open the panel"));
    const QString sessionToken = lastCall("GlobalShortcuts.CreateSession")
                                     .value("options")
                                     .toObject()
                                     .value("session_handle_token")
                                     .toString();
    EXPECT_EQ(bind.value("session").toString(), sessionPrefix() + QLatin1Char('/') + sessionToken);

    control("Activate", {QStringLiteral("klvr-1")});
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    EXPECT_EQ(fallback.registeredCount(), 0u) << "no grab beside the portal";

    // The user rebinds it in the desktop's settings: the new trigger is told.
    control("Rebind", {QStringLiteral("Ctrl+Alt+K")});
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers.back(), (HotkeyUpdate{HotkeyAnswer::granted, "Ctrl+Alt+K"}));

    hotkeys().unregisterHotkey(kId);
    ASSERT_TRUE(waitUntil([&] { return count("Session.Close") == 1; }));
}

TEST_F(GlobalShortcutsTest, TheTriggerTheDesktopChoseIsTheOneTold) {
    startStub({QStringLiteral("--trigger"), QStringLiteral("Meta+Alt+V")});
    hotkeys().registerHotkey(kId, keycode::v, carbon::command | carbon::shift);
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front(), (HotkeyUpdate{HotkeyAnswer::granted, "Meta+Alt+V"}));
    EXPECT_EQ(lastCall("GlobalShortcuts.BindShortcuts")
                  .value("shortcuts")
                  .toArray()
                  .at(0)
                  .toArray()
                  .at(1)
                  .toObject()
                  .value("preferred_trigger")
                  .toString(),
              QStringLiteral("CTRL+SHIFT+v"));
}

TEST_F(GlobalShortcutsTest, ARefusalClosesTheSessionAndNoPortalMeansTheGrab) {
    startStub({QStringLiteral("--refuse"), QStringLiteral("GlobalShortcuts.BindShortcuts=1")});
    hotkeys().registerHotkey(kId, keycode::space, carbon::control);
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front().answer, HotkeyAnswer::refused);
    ASSERT_TRUE(waitUntil([&] { return count("Session.Close") == 1; }));
    EXPECT_EQ(fallback.registeredCount(), 0u);

    startStub(
        {QStringLiteral("--without"), QStringLiteral("org.freedesktop.portal.GlobalShortcuts")});
    answers.clear();
    EXPECT_EQ(hotkeys().registerHotkey(kId, keycode::space, carbon::control),
              HotkeyAnswer::pending);
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers.front().answer, HotkeyAnswer::unavailable);
    EXPECT_EQ(fallback.registered(kId),
              (FakeHotkeys::Combination{keycode::space, carbon::control}));
    // Known from then on: answered at once, and the grab's presses are the shortcut's.
    EXPECT_EQ(hotkeys().registerHotkey(kId, keycode::v, carbon::control),
              HotkeyAnswer::unavailable);
    EXPECT_TRUE(fallback.press(keycode::v, carbon::control));
    EXPECT_EQ(presses, 1);
}

TEST_F(GlobalShortcutsTest, ANewRegistrationWithdrawsTheOneBefore) {
    startStub();
    hotkeys().registerHotkey(kId, keycode::space, carbon::control);
    hotkeys().registerHotkey(kId, keycode::v, carbon::command);
    ASSERT_TRUE(waitUntil([&] { return !answers.empty(); }));
    ASSERT_TRUE(waitUntil([&] { return count("Session.Close") == 1; }))
        << "the first registration's session is closed once it exists";
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front(), (HotkeyUpdate{HotkeyAnswer::granted, "CTRL+v"}));
    EXPECT_EQ(count("GlobalShortcuts.BindShortcuts"), 1u) << "only the latest is bound";
}

}  // namespace
}  // namespace kelvaro::wayland
