#pragma once

#include <string>

#include "panel/PanelStyle.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "store/ClipStore.h"

namespace kelvaro {

// The panel's search bar: the "magnifyingglass" symbol (13 points, secondary colour), 6 points
// before a plain field without bezel, background or focus ring, in the system font at 14 points.
// Its text is the store's panelSearch both ways: the widget shows text() whenever it differs from
// what the field holds, and hands every edit to userEdited. Typing never changes the selection.
class SearchField {
public:
    static constexpr std::string_view kPlaceholder = "Search...";
    static constexpr std::string_view kSymbol = "magnifyingglass";

    SearchField(Scheduler& scheduler, ClipStore& store);
    SearchField(const SearchField&) = delete;
    SearchField& operator=(const SearchField&) = delete;

    const std::string& text() const { return m_store.panelSearch(); }
    void userEdited(std::string text) { m_store.setPanelSearch(std::move(text)); }

    // Some window of the application became the key window. When it is the panel's own, the field
    // takes the keyboard focus one main-queue turn later, once the window has finished becoming
    // key; so keys the panel's key handler lets pass go into the search. Another window (the
    // preferences, say) leaves the focus alone. The first focus after an opening of the panel
    // also selects a search kept from before, so that typing replaces it instead of adding to it.
    void windowBecameKey(bool isPanelWindow);

    Font font{FontStyle::system, 14, FontWeight::regular};
    Color symbolColor = Color::named(ColorRole::secondary);

    // Emitted when the search text changed, from the field or from elsewhere (Escape clears it).
    Signal<> textChanged;
    // The widget makes the field its window's first responder, if the field is still in a window.
    Signal<> focusRequested;
    // Right after a focus request: the widget selects the field's whole text.
    Signal<> selectAllRequested;

private:
    Scheduler& m_scheduler;
    ClipStore& m_store;
    // The panel opened and its field has not taken the focus since.
    bool m_openedSinceFocus = false;
    Subscription m_storeChanged;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
