#include "desktop/x11/X11Workspace.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/ForeignName.h"

namespace kelvaro::x11 {

std::unique_ptr<X11Workspace> X11Workspace::create(const char* display,
                                                   std::unique_ptr<DesktopEntries> entries) {
    std::unique_ptr<XConnection> x = XConnection::open(display);
    if (!x) return nullptr;
    if (!entries) entries = std::make_unique<DesktopEntries>();
    return std::unique_ptr<X11Workspace>(new X11Workspace(std::move(x), std::move(entries)));
}

X11Workspace::X11Workspace(std::unique_ptr<XConnection> x, std::unique_ptr<DesktopEntries> entries)
    : m_x(std::move(x)),
      m_entries(std::move(entries)),
      m_timeWindow(m_x->createHiddenWindow(XCB_EVENT_MASK_PROPERTY_CHANGE)) {
    m_x->internAll(
        {"_NET_ACTIVE_WINDOW", "_NET_SUPPORTING_WM_CHECK", "WM_CLASS", "KELVARO_TIMESTAMP"});
    m_x->flush();
}

X11Workspace::~X11Workspace() = default;

xcb_window_t X11Workspace::activeWindow() const {
    const xcb_window_t active = m_x->windowProperty(m_x->root(), m_x->atom("_NET_ACTIVE_WINDOW"));
    if (active != XCB_WINDOW_NONE) return active;
    // Without a window manager that tells, the focus: climbed to the top-level window below the
    // root, which is the one carrying WM_CLASS.
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_x->get(), xcb_get_input_focus(m_x->get()), nullptr));
    xcb_window_t window = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    while (window != XCB_WINDOW_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT &&
           window != m_x->root()) {
        if (!windowClass(window).second.empty()) return window;
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_x->get(), xcb_query_tree(m_x->get(), window), nullptr));
        if (!tree) break;
        window = tree->parent;
    }
    return XCB_WINDOW_NONE;
}

std::pair<std::string, std::string> X11Workspace::windowClass(xcb_window_t window) const {
    // Only as much as two kept names and their terminators take is fetched: a window may set
    // megabytes. An instance name longer than kept leaves the class what remains of that much.
    constexpr std::size_t kKeptBytes = 2 * (kForeignNameBytes + 1);
    const std::optional<XConnection::Property> value =
        m_x->propertyStart(window, XCB_ATOM_WM_CLASS, kKeptBytes);
    if (!value || value->format != 8) return {};
    // Two NUL-terminated strings: the instance name, then the class.
    const std::string_view bytes = value->bytes;
    const std::size_t split = bytes.find('\0');
    std::string_view cls;
    if (split != std::string_view::npos) {
        cls = bytes.substr(split + 1);
        cls = cls.substr(0, cls.find('\0'));
    }
    return {boundedForeignName(bytes.substr(0, split)), boundedForeignName(cls)};
}

std::optional<RunningApp> X11Workspace::frontmostApplication() const {
    const xcb_window_t window = activeWindow();
    if (window == XCB_WINDOW_NONE) return std::nullopt;
    RunningApp app;
    app.handle = window;
    const auto [instance, cls] = windowClass(window);
    if (auto entry = m_entries->forWindowClass(instance, cls)) {
        app.bundleIdentifier = entry->id;
        app.localizedName = entry->name;
    } else if (!cls.empty() || !instance.empty()) {
        const std::string& name = cls.empty() ? instance : cls;
        app.bundleIdentifier = name;
        app.localizedName = name;
    }
    return app;
}

xcb_timestamp_t X11Workspace::serverTime() const {
    // A property change on a window of our own brings the server's time in its notification.
    xcb_change_property(m_x->get(), XCB_PROP_MODE_APPEND, m_timeWindow,
                        m_x->atom("KELVARO_TIMESTAMP"), XCB_ATOM_INTEGER, 8, 0, nullptr);
    m_x->flush();
    while (Event event{xcb_wait_for_event(m_x->get())}) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto& notify = *reinterpret_cast<xcb_property_notify_event_t*>(event.get());
            if (notify.window == m_timeWindow) return notify.time;
        }
    }
    return XCB_CURRENT_TIME;
}

bool X11Workspace::windowManagerActivates() const {
    if (m_x->windowProperty(m_x->root(), m_x->atom("_NET_SUPPORTING_WM_CHECK")) ==
        XCB_WINDOW_NONE) {
        return false;
    }
    const std::vector<std::uint32_t> supported =
        m_x->property32(m_x->root(), m_x->atom("_NET_SUPPORTED"));
    return std::find(supported.begin(), supported.end(), m_x->atom("_NET_ACTIVE_WINDOW")) !=
           supported.end();
}

bool X11Workspace::activate(const RunningApp& app) {
    const auto window = static_cast<xcb_window_t>(app.handle);
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        m_x->get(), xcb_get_window_attributes(m_x->get(), window), nullptr));
    if (window == XCB_WINDOW_NONE || !attributes) return false;  // the window is gone
    m_lastActivated = window;
    ++m_activations;
    const xcb_timestamp_t time = serverTime();
    // Without a window manager that activates windows on request, the focus is set directly.
    if (!windowManagerActivates()) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_x->get(), window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        const bool failed = m_x->failed(
            xcb_set_input_focus_checked(m_x->get(), XCB_INPUT_FOCUS_PARENT, window, time));
        return !failed;
    }
    // Source 2: a request on the user's behalf (as a pager makes), which window managers grant
    // without their focus-stealing prevention.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_x->atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = time;
    message.data.data32[2] = activeWindow();
    std::array<char, 32> buffer{};
    std::memcpy(buffer.data(), &message, sizeof message);
    xcb_send_event(m_x->get(), 0, m_x->root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   buffer.data());
    m_x->flush();
    return true;
}

bool X11Workspace::openURL(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != "http" && scheme != "https") || parsed.host().isEmpty()) {
        return false;
    }
    return QDesktopServices::openUrl(parsed);
}

void X11Workspace::revealFile(const std::filesystem::path& path) {
    const QUrl file = QUrl::fromLocalFile(QString::fromStdString(path.string()));
    const QUrl folder = QUrl::fromLocalFile(QString::fromStdString(path.parent_path().string()));
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        return;
    }
    // Asynchronous: a file manager that D-Bus first has to start must not hold up the main thread.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder](QDBusPendingCallWatcher* self) {
                         if (self->isError()) QDesktopServices::openUrl(folder);
                         self->deleteLater();
                     });
}

std::optional<ApplicationInfo> X11Workspace::applicationInfo(const std::string& bundleID) const {
    const std::optional<DesktopEntry> entry = m_entries->byId(bundleID);
    if (!entry) return std::nullopt;
    return ApplicationInfo{entry->name, entry->icon};
}

std::vector<InstalledApplication> X11Workspace::installedApplications() const {
    std::vector<InstalledApplication> applications;
    for (DesktopEntry& entry : m_entries->listed()) {
        applications.push_back(
            {std::move(entry.id), {std::move(entry.name), std::move(entry.icon)}});
    }
    return applications;
}

}  // namespace kelvaro::x11
