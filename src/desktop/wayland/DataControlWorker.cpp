#include "desktop/wayland/DataControlWorker.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "desktop/UriList.h"
#include "desktop/wayland/WaylandConnection.h"
#include "wlr-data-control-unstable-v1-client.h"

namespace kelvaro::wayland {
namespace {

using Clock = std::chrono::steady_clock;

// The text types, best first. STRING keeps its X11 meaning, Latin-1; the others carry UTF-8.
constexpr std::array<std::string_view, 5> kTextTypes{"text/plain;charset=utf-8", "UTF8_STRING",
                                                     "text/plain", "TEXT", "STRING"};
constexpr std::string_view kLatin1Type = "STRING";
constexpr std::string_view kUriList = "text/uri-list";
constexpr std::string_view kPasswordHint = "x-kde-passwordManagerHint";

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

class DataControlWorker::Engine {
public:
    Engine(std::unique_ptr<WaylandConnection> connection, NoticeHandler onNotice, Options options)
        : m_wayland(std::move(connection)), m_onNotice(std::move(onNotice)), m_options(options) {}

    ~Engine() {
        for (Reading& reading : m_readings) closeReading(reading);
        for (Writing& writing : m_writings) closeFd(writing.fd);
        for (auto* source : m_sources) zwlr_data_control_source_v1_destroy(source);
        for (auto& [offer, types] : m_offers) zwlr_data_control_offer_v1_destroy(offer);
        if (m_device) zwlr_data_control_device_v1_destroy(m_device);
        if (m_manager) zwlr_data_control_manager_v1_destroy(m_manager);
        if (m_seat) wl_seat_destroy(m_seat);
    }

    bool attach() {
        m_seat = static_cast<wl_seat*>(m_wayland->bind(wl_seat_interface, 1));
        m_manager = static_cast<zwlr_data_control_manager_v1*>(
            m_wayland->bind(zwlr_data_control_manager_v1_interface, 2));
        if (!m_seat || !m_manager) return false;
        m_device = zwlr_data_control_manager_v1_get_data_device(m_manager, m_seat);
        static const zwlr_data_control_device_v1_listener listener{
            &Engine::onDataOffer, &Engine::onSelection, &Engine::onFinished,
            &Engine::onPrimarySelection};
        zwlr_data_control_device_v1_add_listener(m_device, &listener, this);
        // The selection of the moment arrives now; it is no copy made while the application ran.
        m_initial = true;
        const bool ok = m_wayland->roundtrip();
        m_initial = false;
        return ok && m_device;
    }

    WaylandConnection& wayland() { return *m_wayland; }

    // The connection broke: what was being read ends empty, and so does every later read.
    void disconnect() {
        abandonReadings();
        for (Writing& writing : m_writings) closeFd(writing.fd);
        m_writings.clear();
        m_current.reset();
        m_connected = false;
    }

    void read(std::uint64_t change) {
        if (!m_connected || !m_device || !m_current || m_current->change != change) {
            notifyRead(change, {});
            return;
        }
        const std::set<std::string>& types = m_offers[m_current->offer];
        PasteboardContent content;
        if (types.count(std::string(kPasswordHint))) {
            content.concealed = true;
            notifyRead(change, std::move(content));
            return;
        }
        Reading reading;
        reading.change = change;
        reading.deadline = Clock::now() + m_options.answerTimeout;
        for (std::string_view type : kTextTypes) {
            if (!types.count(std::string(type))) continue;
            reading.textType = std::string(type);
            reading.textFd = receive(m_current->offer, type);
            break;
        }
        if (types.count(std::string(kUriList))) reading.uriFd = receive(m_current->offer, kUriList);
        if (reading.textFd < 0 && reading.uriFd < 0) {
            notifyRead(change, {});
            return;
        }
        m_wayland->flush();
        m_readings.push_back(std::move(reading));
    }

    void own(std::shared_ptr<const std::string> text) {
        if (!m_connected || !m_device) return;
        m_ownText = std::move(text);
        // The newest own write replaces the sources of the older ones.
        for (auto* source : m_sources) zwlr_data_control_source_v1_destroy(source);
        m_sources.clear();
        zwlr_data_control_device_v1_set_selection(m_device, newSource());
        if (zwlr_data_control_device_v1_get_version(m_device) >=
            ZWLR_DATA_CONTROL_DEVICE_V1_SET_PRIMARY_SELECTION_SINCE_VERSION) {
            zwlr_data_control_device_v1_set_primary_selection(m_device, newSource());
        }
        m_wayland->flush();
    }

    // The descriptors to wait on besides the connection's, and the next deadline.
    void collect(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) {
        for (const Reading& reading : m_readings) {
            for (int fd : {reading.textFd, reading.uriFd})
                if (fd >= 0) fds.push_back({fd, POLLIN, 0});
            deadline = deadline ? std::min(*deadline, reading.deadline) : reading.deadline;
        }
        for (const Writing& writing : m_writings) {
            fds.push_back({writing.fd, POLLOUT, 0});
            deadline = deadline ? std::min(*deadline, writing.deadline) : writing.deadline;
        }
    }

    // Moves every pipe that is ready on, and ends what passed its deadline.
    void service() {
        const auto now = Clock::now();
        for (auto it = m_readings.begin(); it != m_readings.end();) {
            Reading& reading = *it;
            const bool moved =
                drain(reading.textFd, reading.text) | drain(reading.uriFd, reading.uris);
            // The deadline is for an owner that stalls: a long text that keeps coming is read
            // whole.
            if (moved) reading.deadline = now + m_options.answerTimeout;
            const bool finished = reading.textFd < 0 && reading.uriFd < 0;
            if (!finished && now < reading.deadline) {
                ++it;
                continue;
            }
            PasteboardContent content;
            // An owner that did not answer in time gives no content at all.
            if (finished) content = contentOf(reading);
            closeReading(reading);
            const std::uint64_t change = reading.change;
            it = m_readings.erase(it);
            notifyRead(change, std::move(content));
        }
        for (auto it = m_writings.begin(); it != m_writings.end();) {
            if (pump(*it, now)) {
                ++it;
            } else {
                closeFd(it->fd);
                it = m_writings.erase(it);
            }
        }
    }

private:
    struct Current {
        std::uint64_t change;
        zwlr_data_control_offer_v1* offer;
    };
    struct Reading {
        std::uint64_t change = 0;
        Clock::time_point deadline;
        std::string textType;
        int textFd = -1;
        int uriFd = -1;
        std::string text;
        std::string uris;
    };
    struct Writing {
        int fd = -1;
        std::shared_ptr<const std::string> data;
        std::size_t written = 0;
        Clock::time_point deadline;
    };

    int receive(zwlr_data_control_offer_v1* offer, std::string_view type) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
        zwlr_data_control_offer_v1_receive(offer, std::string(type).c_str(), fds[1]);
        ::close(fds[1]);  // the compositor passed its own copy to the owner
        return fds[0];
    }

    // Reads what the pipe holds; closes it at its end. True when anything arrived or it ended.
    static bool drain(int& fd, std::string& into) {
        if (fd < 0) return false;
        bool moved = false;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                into.append(buffer, static_cast<std::size_t>(n));
                moved = true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return moved;
            closeFd(fd);
            return true;
        }
    }

    static PasteboardContent contentOf(Reading& reading) {
        PasteboardContent content;
        if (!reading.textType.empty()) {
            content.text = reading.textType == kLatin1Type ? utf8FromLatin1(reading.text)
                                                           : std::move(reading.text);
        }
        if (!reading.uris.empty()) content.filePaths = filePathsFromUriList(reading.uris);
        return content;
    }

    static void closeReading(Reading& reading) {
        closeFd(reading.textFd);
        closeFd(reading.uriFd);
    }

    // Writes what the reader takes now; false when the transfer is over (done, failed or stalled).
    bool pump(Writing& writing, Clock::time_point now) {
        while (writing.written < writing.data->size()) {
            const ssize_t n = ::write(writing.fd, writing.data->data() + writing.written,
                                      writing.data->size() - writing.written);
            if (n > 0) {
                writing.written += static_cast<std::size_t>(n);
                writing.deadline = now + m_options.transferTimeout;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return now < writing.deadline;
            return false;
        }
        return false;
    }

    zwlr_data_control_source_v1* newSource() {
        auto* source = zwlr_data_control_manager_v1_create_data_source(m_manager);
        static const zwlr_data_control_source_v1_listener listener{&Engine::onSend,
                                                                   &Engine::onCancelled};
        zwlr_data_control_source_v1_add_listener(source, &listener, this);
        for (std::string_view type : kTextTypes)
            zwlr_data_control_source_v1_offer(source, std::string(type).c_str());
        zwlr_data_control_source_v1_offer(source, kOwnWriteType);
        m_sources.push_back(source);
        return source;
    }

    void notifyRead(std::uint64_t change, PasteboardContent content) {
        m_onNotice({ClipboardNotice::Kind::contentRead, change, std::move(content)});
    }

    // A read of a change that is no longer the clipboard's ends empty at once.
    void abandonReadings() {
        for (Reading& reading : m_readings) {
            closeReading(reading);
            notifyRead(reading.change, {});
        }
        m_readings.clear();
    }

    void takeSelection(zwlr_data_control_offer_v1* offer) {
        abandonReadings();
        const bool hadCopy = m_current.has_value();
        if (m_current) {
            forgetOffer(m_current->offer);
            m_current.reset();
        }
        if (!offer) {
            // The owner of a copy left: an empty clipboard, a change with nothing to read, and
            // the main thread may keep what it knew of the copy.
            if (hadCopy) m_onNotice({ClipboardNotice::Kind::ownerChanged, ++m_changes, {}, true});
            return;
        }
        const std::set<std::string>& types = m_offers[offer];
        if (m_initial || types.count(kOwnWriteType)) {
            // The content found at start and the application's own writes are no copies.
            forgetOffer(offer);
            return;
        }
        m_current = Current{++m_changes, offer};
        m_onNotice({ClipboardNotice::Kind::ownerChanged, m_current->change, {}});
    }

    void forgetOffer(zwlr_data_control_offer_v1* offer) {
        if (m_offers.erase(offer)) zwlr_data_control_offer_v1_destroy(offer);
    }

    static void onDataOffer(void* data, zwlr_data_control_device_v1*,
                            zwlr_data_control_offer_v1* offer) {
        auto* self = static_cast<Engine*>(data);
        self->m_offers[offer];
        static const zwlr_data_control_offer_v1_listener listener{&Engine::onOfferType};
        zwlr_data_control_offer_v1_add_listener(offer, &listener, self);
    }
    static void onOfferType(void* data, zwlr_data_control_offer_v1* offer, const char* type) {
        static_cast<Engine*>(data)->m_offers[offer].insert(type);
    }
    static void onSelection(void* data, zwlr_data_control_device_v1*,
                            zwlr_data_control_offer_v1* offer) {
        static_cast<Engine*>(data)->takeSelection(offer);
    }
    static void onPrimarySelection(void* data, zwlr_data_control_device_v1*,
                                   zwlr_data_control_offer_v1* offer) {
        // Only the clipboard is recorded; the primary selection's offers are let go.
        if (offer) static_cast<Engine*>(data)->forgetOffer(offer);
    }
    static void onFinished(void* data, zwlr_data_control_device_v1* device) {
        auto* self = static_cast<Engine*>(data);
        std::fputs("kelvaro: the compositor ended the clipboard's data-control device\n", stderr);
        self->abandonReadings();
        zwlr_data_control_device_v1_destroy(device);
        self->m_device = nullptr;
    }
    static void onSend(void* data, zwlr_data_control_source_v1*, const char* type, int fd) {
        auto* self = static_cast<Engine*>(data);
        if (!self->m_ownText || std::string_view(type) == kOwnWriteType) {
            ::close(fd);
            return;
        }
        Writing writing;
        writing.fd = fd;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        writing.data = std::string_view(type) == kLatin1Type
                           ? std::make_shared<const std::string>(latin1FromUtf8(*self->m_ownText))
                           : self->m_ownText;
        writing.deadline = Clock::now() + self->m_options.transferTimeout;
        if (self->pump(writing, Clock::now())) {
            self->m_writings.push_back(std::move(writing));
        } else {
            closeFd(writing.fd);
        }
    }
    static void onCancelled(void* data, zwlr_data_control_source_v1* source) {
        auto* self = static_cast<Engine*>(data);
        std::erase(self->m_sources, source);
        zwlr_data_control_source_v1_destroy(source);
    }

    std::unique_ptr<WaylandConnection> m_wayland;
    NoticeHandler m_onNotice;
    Options m_options;
    wl_seat* m_seat = nullptr;
    zwlr_data_control_manager_v1* m_manager = nullptr;
    zwlr_data_control_device_v1* m_device = nullptr;
    std::map<zwlr_data_control_offer_v1*, std::set<std::string>> m_offers;  // alive, with types
    std::optional<Current> m_current;
    std::uint64_t m_changes = 0;
    bool m_initial = false;
    bool m_connected = true;
    std::list<Reading> m_readings;
    std::shared_ptr<const std::string> m_ownText;
    std::vector<zwlr_data_control_source_v1*> m_sources;
    std::list<Writing> m_writings;
};

std::unique_ptr<DataControlWorker> DataControlWorker::start(NoticeHandler onNotice,
                                                            Options options) {
    auto connection = WaylandConnection::connect();
    if (!connection) return nullptr;
    auto engine = std::make_unique<Engine>(std::move(connection), std::move(onNotice), options);
    if (!engine->attach()) return nullptr;
    return std::unique_ptr<DataControlWorker>(new DataControlWorker(std::move(engine)));
}

DataControlWorker::DataControlWorker(std::unique_ptr<Engine> engine)
    : m_engine(std::move(engine)), m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    m_thread = std::thread([this] { run(); });
}

DataControlWorker::~DataControlWorker() {
    m_stopping = true;
    const std::uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
    m_thread.join();
    m_engine.reset();
    ::close(m_wakeFd);
}

void DataControlWorker::read(std::uint64_t change) {
    post(change);
}

void DataControlWorker::own(std::shared_ptr<const std::string> text) {
    post(std::move(text));
}

void DataControlWorker::post(Request request) {
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    const std::uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
}

void DataControlWorker::run() {
    wl_display* display = m_engine->wayland().display();
    std::vector<pollfd> fds;
    bool connected = true;
    while (!m_stopping) {
        if (connected) {
            while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
            m_engine->wayland().flush();
            fds.assign({{m_wakeFd, POLLIN, 0}, {m_engine->wayland().fd(), POLLIN, 0}});
        } else {
            fds.assign({{m_wakeFd, POLLIN, 0}});
        }
        std::optional<Clock::time_point> deadline;
        if (connected) m_engine->collect(fds, deadline);
        int timeout = -1;
        if (deadline) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            timeout = static_cast<int>(std::max<std::int64_t>(0, left.count()));
        }
        const int ready = ::poll(fds.data(), fds.size(), timeout);
        if (connected) {
            if (ready > 0 && (fds[1].revents & POLLIN)) {
                connected = wl_display_read_events(display) >= 0;
            } else {
                wl_display_cancel_read(display);
            }
            connected = connected && wl_display_dispatch_pending(display) >= 0 &&
                        !(fds[1].revents & (POLLERR | POLLHUP));
            if (!connected) {
                std::fputs("kelvaro: the Wayland compositor closed the clipboard's connection\n",
                           stderr);
                m_engine->disconnect();
            }
        }

        std::uint64_t count;
        (void)!::read(m_wakeFd, &count, sizeof count);
        std::deque<Request> requests;
        {
            std::lock_guard lock(m_mutex);
            requests.swap(m_requests);
        }
        // Without a connection every read still gets its answer, an empty one.
        for (Request& request : requests) {
            if (auto* change = std::get_if<std::uint64_t>(&request)) {
                m_engine->read(*change);
            } else {
                m_engine->own(std::move(std::get<std::shared_ptr<const std::string>>(request)));
            }
        }
        if (connected) m_engine->service();
    }
}

}  // namespace kelvaro::wayland
