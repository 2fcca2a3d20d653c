#include "panel/SearchField.h"

#include <utility>

namespace kelvaro {

SearchField::SearchField(Scheduler& scheduler, ClipStore& store)
    : m_scheduler(scheduler), m_store(store) {
    m_storeChanged = m_store.changed.connect([this](StoreProperty property) {
        if (property == StoreProperty::panelSearch) textChanged.emit();
        if (property == StoreProperty::panelOpenCount) m_openedSinceFocus = true;
    });
}

void SearchField::windowBecameKey(bool isPanelWindow) {
    if (!isPanelWindow) return;
    m_scheduler.post([this, alive = m_lifetime.watch()] {
        if (alive.expired()) return;
        const bool selectKeptSearch = std::exchange(m_openedSinceFocus, false) && !text().empty();
        focusRequested.emit();
        if (selectKeptSearch) selectAllRequested.emit();
    });
}

}  // namespace kelvaro
