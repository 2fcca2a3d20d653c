#include "desktop/wayland/AdapterChoice.h"

#include <algorithm>

namespace kelvaro::wayland {
namespace {

bool offers(const std::vector<WaylandGlobal>& globals, std::string_view interface) {
    return std::any_of(globals.begin(), globals.end(),
                       [&](const WaylandGlobal& g) { return g.interface == interface; });
}

}  // namespace

AdapterChoice AdapterChoice::forSession(
    const std::optional<std::vector<WaylandGlobal>>& waylandGlobals, bool sessionBus) {
    AdapterChoice choice;
    if (!waylandGlobals) return choice;
    const auto& globals = *waylandGlobals;
    // Every adapter but the clipboard's speaks for a seat.
    const bool seat = offers(globals, kSeat);
    // Without data-control (GNOME), the compositor bridges every Wayland copy to XWayland's
    // CLIPBOARD, which the X11 adapter reads.
    if (seat && offers(globals, kWlrDataControl))
        choice.pasteboard = PasteboardAdapter::wlrDataControl;
    if (seat && offers(globals, kVirtualKeyboard))
        choice.pasteKeystroke = PasteKeystrokeAdapter::virtualKeyboard;
    else if (sessionBus)
        choice.pasteKeystroke = PasteKeystrokeAdapter::remoteDesktopPortal;
    else
        choice.pasteKeystroke = PasteKeystrokeAdapter::askUser;
    choice.sourceApp = offers(globals, kForeignToplevel) ? SourceAppAdapter::foreignToplevel
                                                         : SourceAppAdapter::none;
    if (sessionBus) choice.hotkeys = HotkeysAdapter::globalShortcutsPortal;
    // Without a portal to ask, the grab serves over X11 windows alone: the user is told at once.
    // With one, the shortcut's own answer tells whether the user must bind a key.
    choice.shortcutNeedsDesktopBinding = choice.hotkeys == HotkeysAdapter::x11;
    return choice;
}

std::vector<std::string> sessionNotices(const AdapterChoice& choice) {
    std::vector<std::string> notices;
    if (choice.shortcutNeedsDesktopBinding) {
        notices.emplace_back(
            "the global shortcut works only over X11 windows here: bind `kelvaro toggle` to a key "
            "in the desktop's keyboard settings");
    }
    if (choice.pasteKeystroke == PasteKeystrokeAdapter::askUser) {
        notices.emplace_back(
            "this desktop lets no application type the paste keystroke: a chosen clip is put on "
            "the clipboard, to be pasted with Ctrl+V");
    }
    return notices;
}

}  // namespace kelvaro::wayland
