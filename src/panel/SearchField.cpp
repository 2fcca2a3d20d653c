#include "panel/SearchField.h"

namespace kelvaro {

SearchField::SearchField(Scheduler& scheduler, ClipStore& store)
    : m_scheduler(scheduler), m_store(store) {
    m_storeChanged = m_store.changed.connect([this](StoreProperty property) {
        if (property == StoreProperty::panelSearch) textChanged.emit();
    });
}

void SearchField::windowBecameKey(bool isPanelWindow) {
    if (!isPanelWindow) return;
    m_scheduler.post([this, alive = m_lifetime.watch()] {
        if (!alive.expired()) focusRequested.emit();
    });
}

}  // namespace kelvaro
