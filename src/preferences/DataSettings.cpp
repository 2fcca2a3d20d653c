#include "preferences/DataSettings.h"

#include <algorithm>

namespace kelvaro {

DataSettings::DataSettings(ClipStore& store, Files& files, FileDialogs& dialogs, Alerts& alerts)
    : m_store(store), m_files(files), m_dialogs(dialogs), m_alerts(alerts) {
    m_storeSubscription = m_store.changed.connect([this](StoreProperty property) {
        if (property == StoreProperty::clips) changed.emit();
    });
}

std::array<DataStatistic, 2> DataSettings::statistics() const {
    const auto& clips = m_store.clips();
    const auto pinned =
        std::count_if(clips.begin(), clips.end(), [](const ClipItem& c) { return c.isPinned; });
    return {{{"Total clips:", std::to_string(clips.size())}, {"Pinned:", std::to_string(pinned)}}};
}

void DataSettings::exportHistory() {
    const auto destination =
        m_dialogs.chooseFileToSave({std::string(kSuggestedExportName), {"json"}});
    if (!destination) return;
    const ExportResult result = m_store.exportHistory(*destination);
    if (result.ok()) return;
    AlertRequest alert;
    alert.message = "Could not export history";
    alert.informativeText = "The history could not be written: " + result.error;
    alert.style = AlertStyle::warning;
    alert.buttons = {"OK"};
    (void)m_alerts.runModal(alert);
}

void DataSettings::importHistory() {
    OpenDialogRequest request;
    request.allowedExtensions = {"json"};
    const auto location = m_dialogs.chooseFileToOpen(request);
    if (!location) return;
    const ImportResult result = m_store.importHistory(*location);
    if (result.ok()) return;
    AlertRequest alert;
    alert.message = "Could not import history";
    alert.informativeText = "The file could not be read as a Kelvaro history: " + result.error;
    alert.style = AlertStyle::warning;
    alert.buttons = {"OK"};
    (void)m_alerts.runModal(alert);
}

void DataSettings::requestClear() {
    if (m_showClearConfirm) return;
    m_showClearConfirm = true;
    changed.emit();
}

void DataSettings::answerClear(bool clearAll) {
    if (!m_showClearConfirm) return;
    m_showClearConfirm = false;
    if (clearAll) m_store.clearUnpinned();
    changed.emit();
}

}  // namespace kelvaro
