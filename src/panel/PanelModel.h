#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "capture/ClipboardMonitor.h"
#include "panel/ChevronScroller.h"
#include "panel/ClipActions.h"
#include "panel/ClipRow.h"
#include "panel/ClipScrollTracker.h"
#include "panel/FilterTabBar.h"
#include "panel/PanelFooter.h"
#include "panel/PanelHeader.h"
#include "panel/PanelHost.h"
#include "panel/PanelKeyMap.h"
#include "panel/SearchField.h"
#include "platform/Pasteboard.h"
#include "platform/Scheduler.h"
#include "platform/Signal.h"
#include "platform/Workspace.h"
#include "settings/Settings.h"
#include "store/ClipStore.h"

namespace kelvaro {

// The parts of the panel a widget redraws when the model says they changed.
enum class PanelPart {
    header,     // private mode
    tabBar,     // the selected tab
    overlay,    // the switching overlay over the list
    rows,       // the list's rows: reread rowCount() and rowAt() (a reset, not a rebuild)
    selection,  // which row is selected; rows keep their indices
    hover,      // which row the pointer is over
    rename,     // a row's rename field came, went or changed its text
    footer,     // size text, colour, tooltip
};

// The content of the history panel, for a widget layer that only asks what to show and tells
// what the user did. It owns no history: every state lives in the store and the monitor, and
// the model reads and writes them. The layout from top to bottom: header, a separator, the search
// bar, the tab bar, a separator, the list (with the chevrons over it and the switching overlay
// while a tab switch runs), a separator, the footer (sizes in panel_metrics).
//
// Rows are positions in the store's filtered list (the tab in force and the search, in history
// order); a row's value is built when asked for, so a list of any length needs no object per row.
//
// The widget:
// - calls viewAppeared() when the panel comes on screen and viewDisappeared() when it leaves;
// - while on screen, hands every key-down of the application to handleKey() first and lets it go
//   on only when that returns false;
// - implements ScrollSurface for the list and attaches it to scrollTracker() each time the list
//   comes on screen, before viewAppeared() (viewDisappeared() detaches it), tells the tracker
//   when the list scrolls or resizes, and draws the chevrons from chevrons();
// - redraws the parts named by `changed`, centres the row of `scrollToRowRequested` without
//   animation, brings the row of `revealRowRequested` into view only when it is not (scrolling as
//   little as it can), and binds the search field to searchField().
// Main thread only.
class PanelModel {
public:
    PanelModel(Scheduler& scheduler, ClipStore& store, ClipboardMonitor& monitor,
               Pasteboard& pasteboard, Workspace& workspace, Settings& settings, PanelHost& host);
    ~PanelModel();
    PanelModel(const PanelModel&) = delete;
    PanelModel& operator=(const PanelModel&) = delete;

    // ---- Showing ---------------------------------------------------------------------------
    PanelHeaderState header() const;
    TabBarState tabBar() const;
    bool showsSwitchingOverlay() const { return m_store.isTabSwitching(); }
    PanelFooterState footer() const;
    // Chooses the footer's shade (black at 35 % in dark mode, 4 % in light mode).
    void setDarkMode(bool dark);

    std::size_t rowCount() const;
    // The row at a position (0 ≤ row < rowCount()).
    ClipRowState rowAt(std::size_t row) const;
    const ClipItem& clipAt(std::size_t row) const;
    std::optional<std::size_t> rowOf(const Uuid& id) const;
    // The highlighted row: the one whose clip is selected, if it is listed.
    std::optional<std::size_t> selectedRow() const;
    std::vector<RowMenuItem> rowMenu(std::size_t row) const;

    SearchField& searchField() { return m_search; }
    ClipScrollTracker& scrollTracker() { return m_tracker; }
    ChevronScroller& chevrons() { return m_chevrons; }
    ClipActions& actions() { return m_actions; }

    // ---- What the user did -----------------------------------------------------------------
    // Calls naming a row that is not listed (any more) do nothing.
    void viewAppeared();
    void viewDisappeared();
    bool isKeyMonitorInstalled() const { return m_keyMonitorInstalled; }
    // A key-down; true when the panel consumed it. Keys pass untouched while the panel is off
    // screen.
    bool handleKey(const KeyEvent& event);

    void lockClicked();
    void preferencesClicked();
    void tabClicked(FilterTab tab);
    void footerMenuChosen(FooterMenuAction action);

    void rowClicked(std::size_t row);
    void rowMenuChosen(std::size_t row, RowMenuAction action);
    // The pointer entered (with the row's vertical centre in the panel, when known) or left a row.
    void rowHoverChanged(std::size_t row, bool hovering, std::optional<double> rowMidY);
    // The selected row's vertical centre in the panel, whenever it became selected or moved.
    void selectedRowMoved(double rowMidY);

    // Inline rename: the field's text changed, it gained or lost the keyboard focus, or Return
    // committed it. Nothing else ends a rename. A field that loses the keyboard, whatever row it
    // stood in (the list may have moved it or taken it away), gives the keys back to the panel;
    // so does every change of the list, which builds the fields afresh without the keyboard.
    void renameTextEdited(std::size_t row, std::string text);
    void renameFocusChanged(std::size_t row, bool focused);
    bool renameFieldHasFocus() const { return m_renameFocus.has_value(); }
    void renameCommitted(std::size_t row);

    // ---- Signals ---------------------------------------------------------------------------
    Signal<PanelPart> changed;
    // Bring this row into view, centred, without animation.
    Signal<std::size_t> scrollToRowRequested;
    // Bring this row into view if it is not, without animation, moving the list as little as
    // possible (a row already in view stays where it is).
    Signal<std::size_t> revealRowRequested;

private:
    const std::vector<const ClipItem*>& rows() const;
    void storeChanged(StoreProperty property);
    void postScrollToTop();
    void applyKey(const PanelKeyDecision& decision);
    // How many rows the list shows at once, at least one.
    int rowsPerPage() const;
    void startRename(const ClipItem& clip);

    Scheduler& m_scheduler;
    ClipStore& m_store;
    ClipboardMonitor& m_monitor;
    Settings& m_settings;
    PanelHost& m_host;
    ClipActions m_actions;
    ClipScrollTracker m_tracker;
    ChevronScroller m_chevrons;
    SearchField m_search;

    // The filtered list, rebuilt on first use after the history, the tab or the search changed.
    mutable std::vector<const ClipItem*> m_rows;
    mutable bool m_rowsStale = true;

    bool m_keyMonitorInstalled = false;
    bool m_darkMode = false;
    std::optional<Uuid> m_hoveredClip;
    // Rows being renamed, by clip id, so that a row keeps its rename while the list changes.
    std::map<Uuid, RowRenameState> m_renames;
    std::optional<Uuid> m_renameFocus;

    Subscription m_storeChanged;
    Subscription m_monitorChanged;
    LifetimeToken m_lifetime;
};

}  // namespace kelvaro
