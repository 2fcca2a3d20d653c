#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Alerts.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/Signal.h"
#include "store/ClipStore.h"

namespace kelvaro {

// One labelled value of the "Statistics" section.
struct DataStatistic {
    std::string_view label;
    std::string value;  // decimal, no grouping
    friend bool operator==(const DataStatistic&, const DataStatistic&) = default;
};

// The Data tab: how many clips the history holds and how many are pinned, and the three actions
// on the whole history. The statistics follow the store at once (`changed` fires on every change
// of its clips). Exporting copies the store's export file to the place the user picks in a save
// dialog; importing hands the file picked in an open dialog to the store and tells the user
// when it could not be read; clearing deletes the unpinned clips after a confirmation the view
// shows while showClearConfirm() is true. Main thread only.
class DataSettings {
public:
    static constexpr std::string_view kStatisticsSection = "Statistics";
    static constexpr std::string_view kActionsSection = "Actions";
    static constexpr std::string_view kExportTitle = "Export history...";
    static constexpr std::string_view kImportTitle = "Import history...";
    static constexpr std::string_view kClearTitle = "Clear history";  // a destructive button
    static constexpr std::string_view kSuggestedExportName = "Kelvaro_export.json";

    // The clear confirmation: its title, the destructive and the cancel button, and its message.
    static constexpr std::string_view kClearConfirmTitle = "Clear history?";
    static constexpr std::string_view kClearConfirmButton = "Clear all";
    static constexpr std::string_view kClearCancelButton = "Cancel";
    static constexpr std::string_view kClearConfirmMessage =
        "All unpinned clips will be deleted. This cannot be undone.";

    DataSettings(ClipStore& store, Files& files, FileDialogs& dialogs, Alerts& alerts);
    DataSettings(const DataSettings&) = delete;
    DataSettings& operator=(const DataSettings&) = delete;

    // "Total clips:" and "Pinned:", in that order.
    std::array<DataStatistic, 2> statistics() const;

    // "Export history...": asks where to put the export and writes it there, replacing a file of
    // that name (the dialog has asked before one is replaced). A write that fails is reported in
    // a modal alert.
    void exportHistory();
    // "Import history...": merges the chosen file into the history; a file that cannot be read
    // is reported in a modal alert, and the history stays as it was.
    void importHistory();

    // "Clear history" shows the confirmation; answering it (either way, or dismissing it, which
    // counts as cancel) hides it again.
    bool showClearConfirm() const { return m_showClearConfirm; }
    void requestClear();
    void answerClear(bool clearAll);

    Signal<> changed;

private:
    ClipStore& m_store;
    Files& m_files;
    FileDialogs& m_dialogs;
    Alerts& m_alerts;
    bool m_showClearConfirm = false;
    Subscription m_storeSubscription;
};

}  // namespace kelvaro
