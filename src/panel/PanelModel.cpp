#include "panel/PanelModel.h"

#include <algorithm>

namespace kelvaro {

PanelModel::PanelModel(Scheduler& scheduler, ClipStore& store, ClipboardMonitor& monitor,
                       Pasteboard& pasteboard, Workspace& workspace, Settings& settings,
                       PanelHost& host)
    : m_scheduler(scheduler),
      m_store(store),
      m_monitor(monitor),
      m_settings(settings),
      m_host(host),
      m_actions(store, monitor, pasteboard, workspace, host),
      m_tracker(scheduler),
      m_chevrons(scheduler, settings, m_tracker),
      m_search(scheduler, store) {
    m_storeChanged = m_store.changed.connect([this](StoreProperty p) { storeChanged(p); });
    m_monitorChanged = m_monitor.changed.connect([this](MonitorProperty p) {
        if (p == MonitorProperty::isPrivateModeEnabled) changed.emit(PanelPart::header);
    });
}

PanelModel::~PanelModel() = default;

// ---- Showing ----------------------------------------------------------------------------------

PanelHeaderState PanelModel::header() const {
    return panelHeaderState(m_monitor.isPrivateModeEnabled());
}

TabBarState PanelModel::tabBar() const {
    return filterTabBarState(m_store.panelFilterTab(), m_store.tabDisplayed());
}

PanelFooterState PanelModel::footer() const {
    return panelFooterState(m_store.clips().size(), m_store.totalByteSize(), m_store.maxClips(),
                            m_store.maxTotalSizeMB(), m_darkMode, m_host.offersUpdateCheck());
}

void PanelModel::setDarkMode(bool dark) {
    if (m_darkMode == dark) return;
    m_darkMode = dark;
    changed.emit(PanelPart::footer);
}

const std::vector<const ClipItem*>& PanelModel::rows() const {
    if (m_rowsStale) {
        m_rows = m_store.filteredClips();
        m_rowsStale = false;
    }
    return m_rows;
}

std::size_t PanelModel::rowCount() const {
    return rows().size();
}

const ClipItem& PanelModel::clipAt(std::size_t row) const {
    return *rows().at(row);
}

ClipRowState PanelModel::rowAt(std::size_t row) const {
    const ClipItem& clip = clipAt(row);
    const auto rename = m_renames.find(clip.id);
    return clipRowState(clip, static_cast<long>(row), m_store.selectedClipID() == clip.id,
                        m_hoveredClip == clip.id, m_scheduler.now(),
                        rename == m_renames.end() ? RowRenameState{} : rename->second);
}

std::optional<std::size_t> PanelModel::rowOf(const Uuid& id) const {
    const auto& list = rows();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->id == id) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> PanelModel::selectedRow() const {
    const auto id = m_store.selectedClipID();
    return id ? rowOf(*id) : std::nullopt;
}

std::vector<RowMenuItem> PanelModel::rowMenu(std::size_t row) const {
    return clipRowMenu(clipAt(row));
}

// ---- Reactions --------------------------------------------------------------------------------

void PanelModel::storeChanged(StoreProperty property) {
    switch (property) {
        case StoreProperty::clips:
            m_rowsStale = true;
            m_renameFocus.reset();
            changed.emit(PanelPart::rows);
            changed.emit(PanelPart::footer);
            break;
        case StoreProperty::panelSearch:
        case StoreProperty::panelFilterTab:
            m_rowsStale = true;
            m_renameFocus.reset();
            changed.emit(PanelPart::rows);
            if (property == StoreProperty::panelFilterTab) changed.emit(PanelPart::tabBar);
            break;
        case StoreProperty::tabDisplayed:
            changed.emit(PanelPart::tabBar);
            break;
        case StoreProperty::isTabSwitching:
            changed.emit(PanelPart::overlay);
            break;
        case StoreProperty::selectedClipID:
            changed.emit(PanelPart::selection);
            // A selection that went away brings nothing into view.
            if (const auto row = selectedRow()) scrollToRowRequested.emit(*row);
            break;
        case StoreProperty::panelOpenCount:
            postScrollToTop();
            break;
        case StoreProperty::maxClips:
        case StoreProperty::maxTotalSizeMB:
            changed.emit(PanelPart::footer);
            break;
        case StoreProperty::lastUsedID:
        case StoreProperty::maxClipSizeKB:
        case StoreProperty::saveError:
            break;
    }
}

// One turn later, so that an opening's new selection is first brought into view and every opening
// then shows the list from its top, unless that would hide the selected row: the keys act on it,
// so it stays in view.
void PanelModel::postScrollToTop() {
    m_scheduler.post([this, alive = m_lifetime.watch()] {
        if (alive.expired()) return;
        m_tracker.scrollToTop();
        if (const auto row = selectedRow()) revealRowRequested.emit(*row);
    });
}

void PanelModel::viewAppeared() {
    m_keyMonitorInstalled = true;
    postScrollToTop();
}

void PanelModel::viewDisappeared() {
    m_keyMonitorInstalled = false;
    m_renameFocus.reset();
    m_tracker.detach();
    m_chevrons.stop();
}

// ---- Keys -------------------------------------------------------------------------------------

bool PanelModel::handleKey(const KeyEvent& event) {
    if (!m_keyMonitorInstalled) return false;
    PanelKeyContext context;
    context.renameFieldFocused = m_renameFocus.has_value();
    context.filteredCount = rowCount();
    context.hasSelectedClip = context.filteredCount > 0;
    context.previewVisible = m_host.isPreviewVisible();
    context.searchEmpty = m_store.panelSearch().empty();
    context.tabCyclingEnabled = m_settings.enableTabCycling();
    context.directPasteEnabled = m_settings.enableDirectPaste();
    const PanelKeyDecision decision = decidePanelKey(event, context);
    applyKey(decision);
    return decision.consumed;
}

void PanelModel::applyKey(const PanelKeyDecision& decision) {
    switch (decision.effect) {
        case PanelKeyEffect::none:
            break;
        case PanelKeyEffect::pasteSelected:
            if (const ClipItem* clip = m_actions.selectedClip()) m_actions.pasteClipDirectly(*clip);
            break;
        case PanelKeyEffect::cycleTabForward:
        case PanelKeyEffect::cycleTabBackward:
            m_host.hidePreview();
            m_store.cycleTab(decision.effect == PanelKeyEffect::cycleTabForward
                                 ? TabDirection::forward
                                 : TabDirection::backward);
            break;
        case PanelKeyEffect::hidePreview:
            m_host.hidePreview();
            break;
        case PanelKeyEffect::showPreview:
            if (const ClipItem* clip = m_actions.selectedClip()) {
                m_host.showPreview(*clip, m_store.selectedRowMidY());
            }
            break;
        case PanelKeyEffect::moveSelectionDown:
        case PanelKeyEffect::moveSelectionUp:
            m_host.hidePreview();
            m_actions.moveSelection(decision.effect == PanelKeyEffect::moveSelectionDown ? 1 : -1);
            break;
        case PanelKeyEffect::selectFirst:
        case PanelKeyEffect::selectLast: {
            m_host.hidePreview();
            // A move past either end stops there.
            const int all = static_cast<int>(rowCount());
            m_actions.moveSelection(decision.effect == PanelKeyEffect::selectLast ? all : -all);
            break;
        }
        case PanelKeyEffect::pageDown:
        case PanelKeyEffect::pageUp:
            m_host.hidePreview();
            m_actions.moveSelection(decision.effect == PanelKeyEffect::pageDown ? rowsPerPage()
                                                                                : -rowsPerPage());
            break;
        case PanelKeyEffect::deleteSelected:
            m_actions.deleteSelectedClip();
            break;
        case PanelKeyEffect::clearSearch: {
            // The selection moves to the first clip: a preview of the clip selected before would
            // be left showing a clip that is no longer selected.
            if (m_host.isPreviewVisible()) m_host.hidePreview();
            m_store.setPanelSearch("");
            const auto list = m_store.filteredClips();
            m_store.setSelectedClipID(list.empty() ? std::nullopt
                                                   : std::optional<Uuid>(list.front()->id));
            break;
        }
        case PanelKeyEffect::close:
            m_host.closePanel();
            break;
        case PanelKeyEffect::togglePinSelected:
            if (const ClipItem* clip = m_actions.selectedClip()) m_actions.togglePin(*clip);
            break;
        case PanelKeyEffect::pasteAtPosition:
            if (decision.position < rowCount())
                m_actions.pasteClipDirectly(clipAt(decision.position));
            break;
    }
}

int PanelModel::rowsPerPage() const {
    // Rows share one height, which the measured content gives; before the list was measured,
    // the approximate row height stands in.
    const std::size_t count = rowCount();
    const double content = m_tracker.contentHeight();
    const double rowHeight = count > 0 && content > 0 ? content / static_cast<double>(count)
                                                      : ChevronScroller::kApproxRowHeight;
    return std::max(1, static_cast<int>(m_tracker.containerHeight() / rowHeight));
}

// ---- Header, tabs, footer ---------------------------------------------------------------------

void PanelModel::lockClicked() {
    m_monitor.setPrivateModeEnabled(!m_monitor.isPrivateModeEnabled());
}

void PanelModel::preferencesClicked() {
    m_host.openPreferences();
}

void PanelModel::tabClicked(FilterTab tab) {
    m_store.switchTab(tab);
}

void PanelModel::footerMenuChosen(FooterMenuAction action) {
    switch (action) {
        case FooterMenuAction::preferences:
            m_host.openPreferences();
            break;
        case FooterMenuAction::checkForUpdates:
            m_host.checkForUpdates();
            break;
        case FooterMenuAction::moreApps:
            m_host.openMoreApps();
            break;
        case FooterMenuAction::quit:
            m_host.terminate();
            break;
    }
}

// ---- Rows -------------------------------------------------------------------------------------

void PanelModel::rowClicked(std::size_t row) {
    if (row >= rowCount()) return;
    m_actions.chooseClip(clipAt(row));
}

void PanelModel::rowMenuChosen(std::size_t row, RowMenuAction action) {
    if (row >= rowCount()) return;
    const ClipItem& clip = clipAt(row);
    switch (action) {
        case RowMenuAction::copy:
            m_actions.copyClip(clip);
            break;
        case RowMenuAction::pasteDirectly:
            m_actions.pasteClipDirectly(clip);
            break;
        case RowMenuAction::revealInFinder:
            m_actions.revealOverflowFile(clip);
            break;
        case RowMenuAction::togglePin:
            m_actions.togglePin(clip);
            break;
        case RowMenuAction::rename:
            startRename(clip);
            break;
        case RowMenuAction::quickLook:
            m_actions.quickLook(clip);
            break;
        case RowMenuAction::remove:
            m_actions.deleteClip(clip);
            break;
    }
}

void PanelModel::rowHoverChanged(std::size_t row, bool hovering, std::optional<double> rowMidY) {
    if (row >= rowCount()) return;
    const ClipItem& clip = clipAt(row);
    if (hovering) {
        m_hoveredClip = clip.id;
    } else if (m_hoveredClip == clip.id) {
        m_hoveredClip.reset();
    }
    changed.emit(PanelPart::hover);
    m_actions.hoverChanged(clip, hovering, hovering ? rowMidY : std::nullopt);
}

void PanelModel::selectedRowMoved(double rowMidY) {
    m_actions.selectedRowMoved(rowMidY);
}

void PanelModel::startRename(const ClipItem& clip) {
    m_renames[clip.id] = {true, clip.customName.value_or("")};
    changed.emit(PanelPart::rename);
}

void PanelModel::renameTextEdited(std::size_t row, std::string text) {
    if (row >= rowCount()) return;
    const auto it = m_renames.find(clipAt(row).id);
    if (it == m_renames.end()) return;
    it->second.text = std::move(text);
    changed.emit(PanelPart::rename);
}

void PanelModel::renameFocusChanged(std::size_t row, bool focused) {
    // One field at most has the keyboard, and the one losing it may no longer be listed.
    if (!focused) {
        m_renameFocus.reset();
        return;
    }
    if (row >= rowCount()) return;
    const Uuid id = clipAt(row).id;
    if (m_renames.contains(id)) m_renameFocus = id;
}

void PanelModel::renameCommitted(std::size_t row) {
    if (row >= rowCount()) return;
    const ClipItem clip = clipAt(row);
    const auto it = m_renames.find(clip.id);
    if (it == m_renames.end()) return;
    const std::string name = it->second.text;
    m_renames.erase(it);
    if (m_renameFocus == clip.id) m_renameFocus.reset();
    m_actions.rename(clip, name);
    changed.emit(PanelPart::rename);
}

}  // namespace kelvaro
