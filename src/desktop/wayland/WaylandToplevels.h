#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct wl_seat;
struct wl_array;
struct zwlr_foreign_toplevel_manager_v1;
struct zwlr_foreign_toplevel_handle_v1;

namespace kelvaro::wayland {

class WaylandConnection;

// The toplevel windows of the session as the compositor lists them (foreign-toplevel): each one's
// app id and whether it is the activated one. A toplevel is named by a number of its own, never
// reused; its state is as of the last events dispatched on the main thread's connection.
class WaylandToplevels {
public:
    struct Toplevel {
        std::string appId;
        std::string title;
        bool activated = false;
    };

    // Null when the compositor offers no foreign-toplevel manager.
    static std::unique_ptr<WaylandToplevels> create(WaylandConnection& wayland, wl_seat* seat);
    ~WaylandToplevels();
    WaylandToplevels(const WaylandToplevels&) = delete;
    WaylandToplevels& operator=(const WaylandToplevels&) = delete;

    // The activated toplevel and its number, after reading what the compositor sent meanwhile.
    std::optional<std::pair<std::uint64_t, Toplevel>> activated();
    std::optional<Toplevel> toplevel(std::uint64_t id) const;
    // Asks the compositor to activate the toplevel; false when it is gone.
    bool activate(std::uint64_t id);

private:
    struct Entry {
        std::uint64_t id;
        Toplevel shown;    // as of the last done event
        Toplevel pending;  // collected until the next done event
    };
    WaylandToplevels(WaylandConnection& wayland, wl_seat* seat,
                     zwlr_foreign_toplevel_manager_v1* manager);

    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1*);
    static void onTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title);
    static void onAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId);
    static void onState(void* data, zwlr_foreign_toplevel_handle_v1* handle, ::wl_array* state);
    static void onDone(void* data, zwlr_foreign_toplevel_handle_v1* handle);
    static void onClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle);

    WaylandConnection& m_wayland;
    wl_seat* m_seat;
    zwlr_foreign_toplevel_manager_v1* m_manager;
    std::map<zwlr_foreign_toplevel_handle_v1*, Entry> m_entries;
    std::uint64_t m_lastId = 0;
};

}  // namespace kelvaro::wayland
