#include "desktop/x11/ClipboardWorker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "desktop/UriList.h"
#include "desktop/x11/XConnection.h"

namespace kelvaro::x11 {

namespace {

using SteadyClock = std::chrono::steady_clock;

// The text targets asked for, best first. TEXT may come back in any text encoding; it is asked
// for last.
constexpr std::array<std::string_view, 5> kTextTargets{"UTF8_STRING", "text/plain;charset=utf-8",
                                                       "STRING", "text/plain", "TEXT"};
constexpr std::string_view kUriList = "text/uri-list";
constexpr std::string_view kPasswordHint = "x-kde-passwordManagerHint";
// Room made up front for an INCR transfer of the size its owner announces; beyond it the buffer
// grows with what really arrives, so an owner that announces much and sends little costs little.
constexpr std::size_t kLargestReservation = std::size_t{16} << 20;
// How long the end of the application waits for another clipboard manager to take its text.
constexpr std::chrono::milliseconds kHandOverAtQuit{1500};

}  // namespace

class ClipboardWorker::Engine {
public:
    Engine(std::unique_ptr<XConnection> connection, std::uint8_t xfixesFirstEvent,
           DeliveryHandler onDelivery, Options options)
        : m_x(std::move(connection)),
          m_xfixesFirstEvent(xfixesFirstEvent),
          m_onDelivery(std::move(onDelivery)),
          m_options(options) {
        m_x->internAll({"CLIPBOARD",
                        "PRIMARY",
                        "TARGETS",
                        "TIMESTAMP",
                        "MULTIPLE",
                        "INCR",
                        "ATOM",
                        "INTEGER",
                        "UTF8_STRING",
                        "STRING",
                        "TEXT",
                        "COMPOUND_TEXT",
                        "text/plain",
                        "text/plain;charset=utf-8",
                        kUriList,
                        kPasswordHint,
                        "KELVARO_TIMESTAMP",
                        "CLIPBOARD_MANAGER",
                        "SAVE_TARGETS",
                        "NULL",
                        "KELVARO_SAVE"});
        m_clipboard = m_x->atom("CLIPBOARD");
        m_primary = m_x->atom("PRIMARY");
        m_targets = m_x->atom("TARGETS");
        m_incr = m_x->atom("INCR");
        for (std::size_t i = 0; i < m_readProperties.size(); ++i) {
            m_readProperties[i] = m_x->atom("KELVARO_SELECTION_" + std::to_string(i));
        }
        m_readProperty = m_readProperties[0];
        m_stampProperty = m_x->atom("KELVARO_TIMESTAMP");
        m_manager = m_x->atom("CLIPBOARD_MANAGER");
        m_saveTargets = m_x->atom("SAVE_TARGETS");
        m_window = m_x->createHiddenWindow(XCB_EVENT_MASK_PROPERTY_CHANGE);
        // The clipboard manager's selection, unless another manager holds it: applications that
        // quit then hand their clipboard over instead of taking it with them. Taken with the
        // server's time, which the first timestamp request brings.
        Reply<xcb_get_selection_owner_reply_t> manager(xcb_get_selection_owner_reply(
            m_x->get(), xcb_get_selection_owner(m_x->get(), m_manager), nullptr));
        m_wantsManager = manager && manager->owner == XCB_WINDOW_NONE;
        if (m_wantsManager) requestTimestamp();
        for (const xcb_atom_t selection : {m_clipboard, m_manager}) {
            xcb_xfixes_select_selection_input(
                m_x->get(), m_window, selection,
                XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                    XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        }
        // Requests without room for the request header and property arguments.
        const std::size_t room = m_x->maximumRequestBytes() - 1024;
        m_incrThreshold = std::min(m_options.incrThresholdBytes, room);
        m_incrChunk = std::min(m_options.incrChunkBytes, room);
    }

    XConnection& x() { return *m_x; }

    void handle(const xcb_generic_event_t* event) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == 0) return;  // an error: a requestor or owner that went away
        if (type == m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
            onOwnerChange(*reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event));
            return;
        }
        switch (type) {
            case XCB_SELECTION_NOTIFY:
                onSelectionNotify(*reinterpret_cast<const xcb_selection_notify_event_t*>(event));
                break;
            case XCB_PROPERTY_NOTIFY:
                onPropertyNotify(*reinterpret_cast<const xcb_property_notify_event_t*>(event));
                break;
            case XCB_SELECTION_REQUEST:
                onSelectionRequest(*reinterpret_cast<const xcb_selection_request_event_t*>(event));
                break;
            case XCB_SELECTION_CLEAR: {
                const auto& clear = *reinterpret_cast<const xcb_selection_clear_event_t*>(event);
                if (Owned* owned = ownedFor(clear.selection)) owned->text.reset();
                break;
            }
            default:
                break;
        }
    }

    // An own write: asks the server for a timestamp, which PropertyNotify brings; ownership is
    // taken with it, as selection owners must not use CurrentTime.
    void takeOwnText(std::shared_ptr<const std::string> text) {
        m_pendingOwnTexts.push_back(std::move(text));
        // The change of another client that was the clipboard's is replaced from now on.
        m_changeReadable = false;
        abandonRead();
        requestTimestamp();
    }

    // The main thread's answer to an owner that asked the manager to keep its clipboard: kept
    // when the application took the clipboard with the content (an own write queued before).
    void answerHandOver(std::uint64_t id, bool kept) {
        const auto found = std::find_if(m_handOvers.begin(), m_handOvers.end(),
                                        [&](const HandOver& h) { return h.id == id; });
        if (found == m_handOvers.end()) return;
        const HandOver handOver = *found;
        m_handOvers.erase(found);
        if (kept) {
            xcb_change_property(m_x->get(), XCB_PROP_MODE_REPLACE, handOver.requestor,
                                handOver.property, m_x->atom("NULL"), 32, 0, nullptr);
        }
        notify(handOver.requestor, m_manager, m_saveTargets,
               kept ? handOver.property : xcb_atom_t{XCB_ATOM_NONE}, handOver.time);
    }

    // At the application's end: a text it owns on CLIPBOARD goes to another clipboard manager, if
    // one runs, so that it outlives the application. Serves the manager's requests meanwhile;
    // gives up at the deadline.
    void handOverAtQuit(SteadyClock::time_point deadline) {
        if (!m_owned[0].text) return;
        Reply<xcb_get_selection_owner_reply_t> manager(xcb_get_selection_owner_reply(
            m_x->get(), xcb_get_selection_owner(m_x->get(), m_manager), nullptr));
        if (!manager || manager->owner == XCB_WINDOW_NONE || manager->owner == m_window) return;
        xcb_convert_selection(m_x->get(), m_window, m_manager, m_saveTargets,
                              m_x->atom("KELVARO_SAVE"), m_owned[0].time);
        m_x->flush();
        while (SteadyClock::now() < deadline && !m_x->hasError()) {
            while (Event event{xcb_poll_for_event(m_x->get())}) {
                const auto& notify =
                    *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
                    notify.selection == m_manager) {
                    return;
                }
                handle(event.get());
            }
            m_x->flush();
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now());
            pollfd fd{m_x->fileDescriptor(), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        }
    }

    // The text of an owner that went, in its place.
    void keep(std::shared_ptr<const std::string> text) { keepText(std::move(text)); }

    // A read asked for by the main thread; it always ends in one contentRead notice.
    void startRead(std::uint64_t change) {
        if (change != m_change || !m_changeReadable) {
            m_onDelivery({ClipboardNotice::Kind::contentRead, change, {}});
            return;
        }
        if (m_read.active && m_read.change == change) return;
        abandonRead();
        m_read = Read{};
        m_read.active = true;
        m_read.change = change;
        m_read.time = m_changeTime;
        request(m_targets);
    }

    std::optional<SteadyClock::time_point> nextDeadline() const {
        std::optional<SteadyClock::time_point> next;
        if (m_read.active) next = m_read.deadline;
        for (const Transfer& t : m_transfers) {
            if (!next || t.deadline < *next) next = t.deadline;
        }
        return next;
    }

    void expire(SteadyClock::time_point now) {
        if (m_read.active && m_read.deadline <= now) {
            // The owner did not answer in time: the copy counts as having no content.
            abandonRead();
        }
        for (std::size_t i = 0; i < m_transfers.size();) {
            if (m_transfers[i].deadline <= now) {
                endTransfer(i);
            } else {
                ++i;
            }
        }
    }

private:
    struct Read {
        bool active = false;
        std::uint64_t change = 0;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        xcb_atom_t target = XCB_ATOM_NONE;
        std::vector<xcb_atom_t> plan;  // the targets still to ask for, in order
        bool incr = false;
        std::string incrData;
        ClipboardContent content;
        SteadyClock::time_point deadline;
    };
    struct Owned {
        std::shared_ptr<const std::string> text;  // null when not owned
        xcb_timestamp_t time = XCB_CURRENT_TIME;
    };
    struct HandOver {
        std::uint64_t id;
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_timestamp_t time;
    };
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        std::shared_ptr<const std::string> data;
        std::size_t offset = 0;
        SteadyClock::time_point deadline;
    };

    // Reading another client's copy.

    void onOwnerChange(const xcb_xfixes_selection_notify_event_t& event) {
        if (event.selection == m_manager) {
            // A manager that leaves (another one, or an earlier run of this application whose
            // going the server had not yet seen at start) leaves the place to this one.
            if (event.owner == XCB_WINDOW_NONE && !m_wantsManager) {
                m_wantsManager = true;
                requestTimestamp();
            }
            return;
        }
        if (event.selection != m_clipboard) return;
        // The application's own write was counted by the writer.
        if (event.owner == m_window) return;
        // An owner that goes while an own write waits for its timestamp (one that handed its
        // content over and quit) leaves the clipboard to that write, not empty.
        // Nor does the late word of that going once the write has taken the clipboard.
        if (event.owner == XCB_WINDOW_NONE && (!m_pendingOwnTexts.empty() || m_owned[0].text)) {
            return;
        }
        // Told at once, before anything is read: whether the copy is read at all is decided
        // there. An owner that went away leaves an empty clipboard, a change with nothing to read.
        abandonRead();
        ++m_change;
        m_changeTime = event.timestamp;
        m_changeReadable = event.owner != XCB_WINDOW_NONE;
        if (!m_changeReadable) m_ownerLeftTime = event.timestamp;
        m_onDelivery({ClipboardNotice::Kind::ownerChanged, m_change, {}, !m_changeReadable});
    }

    // Ends the read under way with no content, and releases what it had gathered.
    void abandonRead() {
        if (!m_read.active) return;
        leaveProperty();
        m_read.content = {};
        finishRead();
    }

    // A read given up on leaves its property as it is: deleting it would only ask an INCR owner
    // for the next chunk. The next read uses another property, so that a late answer or chunk of
    // this one cannot land in it.
    void leaveProperty() {
        m_readProperty = m_readProperties[++m_readPropertyIndex % m_readProperties.size()];
    }

    void request(xcb_atom_t target) {
        m_read.target = target;
        m_read.incr = false;
        m_read.incrData.clear();
        m_read.deadline = SteadyClock::now() + m_options.answerTimeout;
        xcb_convert_selection(m_x->get(), m_window, m_clipboard, target, m_readProperty,
                              m_read.time);
    }

    void requestNext() {
        if (m_read.plan.empty()) {
            finishRead();
            return;
        }
        const xcb_atom_t target = m_read.plan.front();
        m_read.plan.erase(m_read.plan.begin());
        request(target);
    }

    void finishRead() {
        ClipboardNotice notice{ClipboardNotice::Kind::contentRead, m_read.change,
                               std::move(m_read.content)};
        // Whatever the read gathered goes with it, however it ended.
        m_read = Read{};
        m_onDelivery(std::move(notice));
    }

    void onSelectionNotify(const xcb_selection_notify_event_t& event) {
        if (!m_read.active || event.requestor != m_window || event.selection != m_clipboard ||
            event.target != m_read.target) {
            return;  // the answer to a read given up on
        }
        // Owners echo the request's time; one that does not is still believed when it answers
        // in the property of this read, which no read given up on uses.
        if (event.time != m_read.time && event.property != m_readProperty) return;
        if (event.property == XCB_ATOM_NONE) {
            refused();
            return;
        }
        std::optional<XConnection::Property> value =
            m_x->property(m_window, m_readProperty, true, m_options.maximumCopyBytes);
        if (value && value->tooLarge) {
            // A copy larger than any the application takes counts as having no content.
            abandonRead();
            return;
        }
        if (!value) {
            refused();
            return;
        }
        if (value->type == m_incr) {
            // Deleting the property (done above) asks for the first chunk.
            m_read.incr = true;
            if (value->bytes.size() >= 4) {
                std::uint32_t announced = 0;
                std::memcpy(&announced, value->bytes.data(), 4);
                m_read.incrData.reserve(std::min<std::size_t>(announced, kLargestReservation));
            }
            m_read.deadline = SteadyClock::now() + m_options.answerTimeout;
            return;
        }
        received(std::move(*value));
    }

    void onPropertyNotify(const xcb_property_notify_event_t& event) {
        if (event.window == m_window) {
            if (event.state != XCB_PROPERTY_NEW_VALUE) return;
            if (event.atom == m_stampProperty) {
                if (m_wantsManager) {
                    m_wantsManager = false;
                    xcb_set_selection_owner(m_x->get(), m_window, m_manager, event.time);
                    m_managerTime = event.time;
                }
                takeOwnership(event.time);
            } else if (event.atom == m_readProperty && m_read.active && m_read.incr) {
                receiveChunk();
            }
            return;
        }
        if (event.state == XCB_PROPERTY_DELETE) sendNextChunk(event.window, event.atom);
    }

    void receiveChunk() {
        std::optional<XConnection::Property> chunk = m_x->property(m_window, m_readProperty, true);
        if (!chunk) return;
        if (!chunk->bytes.empty()) {
            if (m_read.incrData.size() + chunk->bytes.size() > m_options.maximumCopyBytes) {
                // An owner that sends without end: the copy counts as having no content.
                abandonRead();
                return;
            }
            m_read.incrData += chunk->bytes;
            m_read.deadline = SteadyClock::now() + m_options.answerTimeout;
            return;
        }
        // A chunk of length zero ends the transfer.
        XConnection::Property whole{chunk->type, 8, std::move(m_read.incrData)};
        m_read.incr = false;
        received(std::move(whole));
    }

    void refused() {
        // An owner that knows no TARGETS (very old clients) may still give text.
        if (m_read.target == m_targets) {
            m_read.plan = {m_x->atom("UTF8_STRING"), m_x->atom("STRING")};
        }
        requestNext();
    }

    void received(XConnection::Property value) {
        if (m_read.target == m_targets) {
            planFromTargets(value);
            if (m_read.content.concealed) {
                finishRead();
            } else {
                requestNext();
            }
            return;
        }
        if (m_read.target == m_x->atom(kUriList)) {
            m_read.content.filePaths = filePathsFromUriList(value.bytes);
            // A copy with files is recorded as its files: its text is not needed.
            if (!m_read.content.filePaths.empty()) {
                finishRead();
            } else {
                requestNext();
            }
            return;
        }
        if (value.format != 8) {
            requestNext();
            return;
        }
        std::string text = std::move(value.bytes);
        // Some owners end the text with the C string's terminator.
        while (!text.empty() && text.back() == '\0') text.pop_back();
        if (value.type == XCB_ATOM_STRING || value.type == m_x->atom("COMPOUND_TEXT")) {
            text = utf8FromLatin1(text);
        }
        m_read.content.text = std::move(text);
        finishRead();
    }

    void planFromTargets(const XConnection::Property& value) {
        std::vector<xcb_atom_t> offered(value.bytes.size() / 4);
        if (value.format == 32) std::memcpy(offered.data(), value.bytes.data(), offered.size() * 4);
        const auto offers = [&](std::string_view name) {
            return std::find(offered.begin(), offered.end(), m_x->atom(name)) != offered.end();
        };
        m_read.plan.clear();
        // The hint's mere presence marks the copy; its content is not looked at.
        if (offers(kPasswordHint)) {
            m_read.content.concealed = true;
            return;
        }
        if (offers(kUriList)) m_read.plan.push_back(m_x->atom(kUriList));
        for (std::string_view target : kTextTargets) {
            if (offers(target)) {
                m_read.plan.push_back(m_x->atom(target));
                break;
            }
        }
    }

    // Owning and serving the application's own writes.

    Owned* ownedFor(xcb_atom_t selection) {
        if (selection == m_clipboard) return &m_owned[0];
        if (selection == m_primary) return &m_owned[1];
        return nullptr;
    }

    void takeOwnership(xcb_timestamp_t time) {
        if (m_pendingOwnTexts.empty()) return;
        std::shared_ptr<const std::string> text = std::move(m_pendingOwnTexts.front());
        m_pendingOwnTexts.pop_front();
        own(std::move(text), time, {m_clipboard, m_primary});
    }

    // The text of an owner that went: CLIPBOARD is taken with the time the owner went, so that
    // the server refuses it when another client has taken the clipboard since.
    void keepText(std::shared_ptr<const std::string> text) {
        m_changeReadable = false;
        own(std::move(text), m_ownerLeftTime, {m_clipboard});
    }

    void own(std::shared_ptr<const std::string> text, xcb_timestamp_t time,
             std::initializer_list<xcb_atom_t> selections) {
        for (const xcb_atom_t selection : selections) {
            xcb_set_selection_owner(m_x->get(), m_window, selection, time);
        }
        for (const xcb_atom_t selection : selections) {
            Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
                m_x->get(), xcb_get_selection_owner(m_x->get(), selection), nullptr));
            Owned& owned = *ownedFor(selection);
            if (owner && owner->owner == m_window) {
                owned = Owned{text, time};
            } else {
                owned = Owned{};
            }
        }
        // A read begun before is of content this write replaced.
        abandonRead();
    }

    void requestTimestamp() {
        xcb_change_property(m_x->get(), XCB_PROP_MODE_APPEND, m_window, m_stampProperty,
                            m_x->atom("INTEGER"), 8, 0, nullptr);
    }

    void notify(xcb_window_t requestor, xcb_atom_t selection, xcb_atom_t target,
                xcb_atom_t property, xcb_timestamp_t time) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = time;
        notify.requestor = requestor;
        notify.selection = selection;
        notify.target = target;
        notify.property = property;
        // The server copies a full 32-byte event.
        std::array<char, 32> buffer{};
        std::memcpy(buffer.data(), &notify, sizeof notify);
        xcb_send_event(m_x->get(), 0, requestor, XCB_EVENT_MASK_NO_EVENT, buffer.data());
    }

    // Requests to the clipboard manager: what it offers, and an owner asking it to keep the
    // clipboard (answered once the main thread has decided).
    void onManagerRequest(const xcb_selection_request_event_t& request, xcb_atom_t property) {
        if (request.owner == m_window && request.target == m_saveTargets) {
            m_handOvers.push_back({++m_handOverIds, request.requestor, property, request.time});
            m_onDelivery({ClipboardNotice::Kind::ownerLeaving, m_handOverIds, {}, false});
            return;
        }
        bool served = false;
        if (request.owner == m_window && request.target == m_targets) {
            std::array<xcb_atom_t, 3> targets{m_targets, m_saveTargets, m_x->atom("TIMESTAMP")};
            xcb_change_property(m_x->get(), XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_ATOM, 32, targets.size(), targets.data());
            served = true;
        } else if (request.owner == m_window && request.target == m_x->atom("TIMESTAMP")) {
            xcb_change_property(m_x->get(), XCB_PROP_MODE_REPLACE, request.requestor, property,
                                XCB_ATOM_INTEGER, 32, 1, &m_managerTime);
            served = true;
        }
        notify(request.requestor, request.selection, request.target,
               served ? property : xcb_atom_t{XCB_ATOM_NONE}, request.time);
    }

    void onSelectionRequest(const xcb_selection_request_event_t& request) {
        // Obsolete requestors name no property: the target is used instead.
        const xcb_atom_t property =
            request.property != XCB_ATOM_NONE ? request.property : request.target;
        if (request.selection == m_manager) {
            onManagerRequest(request, property);
            return;
        }
        const Owned* owned = ownedFor(request.selection);
        bool served = false;
        if (request.owner == m_window && owned && owned->text &&
            (request.time == XCB_CURRENT_TIME || request.time >= owned->time)) {
            served = serve(request.requestor, property, request.target, *owned);
        }
        notify(request.requestor, request.selection, request.target,
               served ? property : xcb_atom_t{XCB_ATOM_NONE}, request.time);
    }

    bool serve(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target, const Owned& owned) {
        XConnection& x = *m_x;
        if (target == m_targets) {
            std::vector<xcb_atom_t> targets{m_targets, x.atom("TIMESTAMP")};
            for (std::string_view name : kTextTargets) targets.push_back(x.atom(name));
            xcb_change_property(x.get(), XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM,
                                32, static_cast<std::uint32_t>(targets.size()), targets.data());
            return true;
        }
        if (target == x.atom("TIMESTAMP")) {
            xcb_change_property(x.get(), XCB_PROP_MODE_REPLACE, requestor, property,
                                XCB_ATOM_INTEGER, 32, 1, &owned.time);
            return true;
        }
        if (target == XCB_ATOM_STRING) {
            sendData(requestor, property, XCB_ATOM_STRING,
                     std::make_shared<const std::string>(latin1FromUtf8(*owned.text)));
            return true;
        }
        if (target == x.atom("UTF8_STRING") || target == x.atom("TEXT")) {
            sendData(requestor, property, x.atom("UTF8_STRING"), owned.text);
            return true;
        }
        if (target == x.atom("text/plain;charset=utf-8") || target == x.atom("text/plain")) {
            sendData(requestor, property, target, owned.text);
            return true;
        }
        return false;  // MULTIPLE and every other target are refused
    }

    void sendData(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type,
                  std::shared_ptr<const std::string> data) {
        if (data->size() <= m_incrThreshold) {
            xcb_change_property(m_x->get(), XCB_PROP_MODE_REPLACE, requestor, property, type, 8,
                                static_cast<std::uint32_t>(data->size()), data->data());
            return;
        }
        // INCR: announce the size; each deletion of the property by the requestor asks for the
        // next chunk, and a chunk of length zero ends the transfer.
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_x->get(), requestor, XCB_CW_EVENT_MASK, &mask);
        const auto size =
            static_cast<std::uint32_t>(std::min<std::size_t>(data->size(), UINT32_MAX));
        xcb_change_property(m_x->get(), XCB_PROP_MODE_REPLACE, requestor, property, m_incr, 32, 1,
                            &size);
        m_transfers.push_back(Transfer{requestor, property, type, std::move(data), 0,
                                       SteadyClock::now() + m_options.transferTimeout});
    }

    void sendNextChunk(xcb_window_t requestor, xcb_atom_t property) {
        const auto found = std::find_if(
            m_transfers.begin(), m_transfers.end(),
            [&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
        if (found == m_transfers.end()) return;
        Transfer& t = *found;
        const std::size_t chunk = std::min(m_incrChunk, t.data->size() - t.offset);
        xcb_change_property(m_x->get(), XCB_PROP_MODE_REPLACE, requestor, property, t.type, 8,
                            static_cast<std::uint32_t>(chunk), t.data->data() + t.offset);
        if (chunk == 0) {
            endTransfer(static_cast<std::size_t>(found - m_transfers.begin()));
            return;
        }
        t.offset += chunk;
        t.deadline = SteadyClock::now() + m_options.transferTimeout;
    }

    void endTransfer(std::size_t index) {
        const xcb_window_t requestor = m_transfers[index].requestor;
        m_transfers.erase(m_transfers.begin() + static_cast<std::ptrdiff_t>(index));
        const bool stillInUse =
            std::any_of(m_transfers.begin(), m_transfers.end(),
                        [&](const Transfer& t) { return t.requestor == requestor; });
        if (!stillInUse) {
            const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
            xcb_change_window_attributes(m_x->get(), requestor, XCB_CW_EVENT_MASK, &none);
        }
    }

    std::unique_ptr<XConnection> m_x;
    std::uint8_t m_xfixesFirstEvent;
    DeliveryHandler m_onDelivery;
    Options m_options;
    std::size_t m_incrThreshold = 0;
    std::size_t m_incrChunk = 0;

    xcb_window_t m_window = XCB_WINDOW_NONE;
    xcb_atom_t m_clipboard = XCB_ATOM_NONE;
    xcb_atom_t m_primary = XCB_ATOM_NONE;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    xcb_atom_t m_incr = XCB_ATOM_NONE;
    std::array<xcb_atom_t, 8> m_readProperties{};
    std::size_t m_readPropertyIndex = 0;
    xcb_atom_t m_readProperty = XCB_ATOM_NONE;  // the current read's
    xcb_atom_t m_stampProperty = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_atom_t m_saveTargets = XCB_ATOM_NONE;
    bool m_wantsManager = false;
    xcb_timestamp_t m_managerTime = XCB_CURRENT_TIME;
    std::vector<HandOver> m_handOvers;
    std::uint64_t m_handOverIds = 0;

    Read m_read;
    // The last change of another client: its number, its time, and whether it can still be read
    // (neither emptied by its owner's going nor replaced by an own write).
    std::uint64_t m_change = 0;
    xcb_timestamp_t m_changeTime = XCB_CURRENT_TIME;
    bool m_changeReadable = false;
    xcb_timestamp_t m_ownerLeftTime = XCB_CURRENT_TIME;
    std::deque<std::shared_ptr<const std::string>> m_pendingOwnTexts;
    std::array<Owned, 2> m_owned;  // CLIPBOARD, PRIMARY
    std::vector<Transfer> m_transfers;
};

std::unique_ptr<ClipboardWorker> ClipboardWorker::start(const char* display,
                                                        DeliveryHandler onDelivery,
                                                        Options options) {
    std::unique_ptr<XConnection> x = XConnection::open(display);
    if (!x) return nullptr;
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(x->get(), &xcb_xfixes_id);
    if (!xfixes || !xfixes->present) return nullptr;
    Reply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        x->get(), xcb_xfixes_query_version(x->get(), 5, 0), nullptr));
    if (!version) return nullptr;
    auto engine =
        std::make_unique<Engine>(std::move(x), xfixes->first_event, std::move(onDelivery), options);
    engine->x().flush();
    return std::unique_ptr<ClipboardWorker>(new ClipboardWorker(std::move(engine)));
}

ClipboardWorker::ClipboardWorker(std::unique_ptr<Engine> engine)
    : m_engine(std::move(engine)), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    m_thread = std::thread([this] { run(); });
}

ClipboardWorker::~ClipboardWorker() {
    m_stopping = true;
    const std::uint64_t one = 1;
    if (m_wakeFd >= 0 && write(m_wakeFd, &one, sizeof one) < 0) {
        // The thread still sees m_stopping at its next wake-up, at the latest a deadline.
    }
    if (m_thread.joinable()) m_thread.join();
    if (m_wakeFd >= 0) close(m_wakeFd);
}

void ClipboardWorker::own(std::shared_ptr<const std::string> text) {
    queue(Command{std::move(text), 0, std::nullopt});
}

void ClipboardWorker::keep(std::shared_ptr<const std::string> text) {
    queue(Command{std::move(text), 0, std::nullopt, true});
}

void ClipboardWorker::read(std::uint64_t change) {
    queue(Command{nullptr, change, std::nullopt});
}

void ClipboardWorker::answerHandOver(std::uint64_t handOver, bool kept) {
    queue(Command{nullptr, 0, std::make_pair(handOver, kept)});
}

void ClipboardWorker::queue(Command command) {
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(std::move(command));
    }
    const std::uint64_t one = 1;
    if (write(m_wakeFd, &one, sizeof one) < 0) {
        // Cannot fail for a counter far from its limit; nothing to do if it did.
    }
}

void ClipboardWorker::run() {
    XConnection& x = m_engine->x();
    while (!m_stopping) {
        while (Event event{xcb_poll_for_event(x.get())}) m_engine->handle(event.get());
        if (x.hasError()) return;  // the server went away
        std::deque<Command> commands;
        {
            std::lock_guard lock(m_mutex);
            commands.swap(m_commands);
        }
        for (Command& command : commands) {
            if (command.ownText && command.keep) {
                m_engine->keep(std::move(command.ownText));
            } else if (command.ownText) {
                m_engine->takeOwnText(std::move(command.ownText));
            } else if (command.handOver) {
                m_engine->answerHandOver(command.handOver->first, command.handOver->second);
            } else {
                m_engine->startRead(command.readChange);
            }
        }
        m_engine->expire(SteadyClock::now());
        x.flush();
        // Replies waited for meanwhile may have queued events without the socket showing them.
        if (Event event{xcb_poll_for_queued_event(x.get())}) {
            m_engine->handle(event.get());
            continue;
        }
        int timeoutMs = -1;
        if (const auto deadline = m_engine->nextDeadline()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - SteadyClock::now());
            timeoutMs = static_cast<int>(std::max<std::int64_t>(0, left.count()));
        }
        pollfd fds[2] = {{x.fileDescriptor(), POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        if (poll(fds, 2, timeoutMs) > 0 && (fds[1].revents & POLLIN)) {
            std::uint64_t count = 0;
            if (::read(m_wakeFd, &count, sizeof count) < 0) {
                // Non-blocking: nothing to read means nothing to do.
            }
        }
    }
    m_engine->handOverAtQuit(SteadyClock::now() + kHandOverAtQuit);
}

}  // namespace kelvaro::x11
