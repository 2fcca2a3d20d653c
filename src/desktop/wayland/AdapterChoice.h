#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvaro::wayland {

// One global the compositor offers: an interface name and its highest version.
struct WaylandGlobal {
    std::string interface;
    std::uint32_t version = 0;
};

enum class PasteboardAdapter {
    x11,             // the CLIPBOARD selection (on Wayland through XWayland's bridge)
    wlrDataControl,  // zwlr_data_control_manager_v1
};
enum class PasteKeystrokeAdapter {
    x11,                  // XTest
    virtualKeyboard,      // zwp_virtual_keyboard_manager_v1
    remoteDesktopPortal,  // the desktop portal's RemoteDesktop session (GNOME, KDE)
    askUser,              // nothing can type it: the user is told to press Ctrl+V
};
enum class HotkeysAdapter {
    x11,                    // XGrabKey (on Wayland through XWayland: over X11 windows only)
    globalShortcutsPortal,  // the desktop portal's GlobalShortcuts, else the X11 grab
};
enum class SourceAppAdapter {
    x11,              // _NET_ACTIVE_WINDOW
    foreignToplevel,  // zwlr_foreign_toplevel_manager_v1: the activated toplevel's app id
    none,             // nothing tells: the source stays empty rather than wrong
};

// Which adapter serves each port, chosen once at start by what the session offers: an X11
// session keeps the X11 adapters; a Wayland session takes each native protocol the compositor
// offers, then the desktop portal on the session bus where the compositor has none (the paste
// keystroke on GNOME and KDE; the global shortcut everywhere, as no Wayland protocol offers one),
// and what still works through XWayland last. XWayland's own view of the active window, its
// XTest and its key grabs reach X clients only, so on Wayland they are never taken for the whole
// desktop while anything else serves. Whether the portal itself answers is learnt later, from
// its first answers: the adapters fall back then.
struct AdapterChoice {
    PasteboardAdapter pasteboard = PasteboardAdapter::x11;
    PasteKeystrokeAdapter pasteKeystroke = PasteKeystrokeAdapter::x11;
    SourceAppAdapter sourceApp = SourceAppAdapter::x11;
    HotkeysAdapter hotkeys = HotkeysAdapter::x11;
    // The global shortcut grabs keys on XWayland, which sees them only while one of its windows
    // has the keyboard: the user is told to bind `kelvaro toggle` in the desktop's settings.
    bool shortcutNeedsDesktopBinding = false;

    // waylandGlobals: absent outside a Wayland session. sessionBus: whether a session bus
    // answers, on which a desktop portal may.
    static AdapterChoice forSession(const std::optional<std::vector<WaylandGlobal>>& waylandGlobals,
                                    bool sessionBus);
};

// The interface names the choice looks for.
inline constexpr std::string_view kWlrDataControl = "zwlr_data_control_manager_v1";
inline constexpr std::string_view kVirtualKeyboard = "zwp_virtual_keyboard_manager_v1";
inline constexpr std::string_view kForeignToplevel = "zwlr_foreign_toplevel_manager_v1";
inline constexpr std::string_view kSeat = "wl_seat";

// The lines said once at start (standard error and a notification) about what this session
// lacks and what the user can do instead; empty on X11 and where everything is there.
std::vector<std::string> sessionNotices(const AdapterChoice& choice);

// What a paste that nothing can type asks the user to do.
inline constexpr std::string_view kPressToPasteNotice = "Press Ctrl+V to paste";

}  // namespace kelvaro::wayland
